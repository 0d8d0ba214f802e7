# SPDX-License-Identifier: GPL-3.0-or-later
# What every run under Wine here starts with: the settings of a Wine prefix of its own, and a display of
# its own for Wine's windows. Sourced.
# shellcheck shell=bash

# wine_environment PREFIX RUNTIME: Wine in PREFIX, quiet, and never asking to install .NET or Gecko.
wine_environment()
{
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" XDG_RUNTIME_DIR=$2
}

# wine_display: a private Xvfb, numbered by the server, in DISPLAY; WINE_XVFB is its process, for the
# caller's trap to end.
wine_display()
{
    local display
    exec 3< <(Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>&1 >/dev/null 2>&1 & echo "pid $!")
    read -r _ WINE_XVFB <&3
    read -r display <&3
    export DISPLAY=:$display
}
