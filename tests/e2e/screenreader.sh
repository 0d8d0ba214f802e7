# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's screen reader in the loop: Orca with its default settings in Ukrainian, speaking through
# speech-dispatcher, whose output module writes every text it is given to a file instead of a sound card.
# Sourced after lib.sh and e2e_begin, on the X11 display (Orca takes its review keys from the X server).
#
# Orca runs as its developers debug it: its --debug-file logs every "SPEECH OUTPUT", but Python writes it
# in blocks, so the test waits on speech-dispatcher's file, which grows text by text as it is spoken.
# That file is also what a synthesiser would have said: speech-dispatcher splits long texts into
# sentences, each on a line of its own, and the helpers below join the lines again.
# shellcheck shell=bash disable=SC2034 # SR_SPOKEN and SR_REVIEWED are read by the test scripts

SR_SPOKEN=""
SR_REVIEWED=""
SR_LOCALE=uk_UA.UTF-8

# Skips the test (77) when the screen reader or what it needs is missing, or when another Orca of this
# user runs: Orca refuses to start beside it.
sr_need_tools()
{
    local tool
    for tool in orca speech-dispatcher localedef /usr/lib/speech-dispatcher-modules/sd_generic \
        /usr/share/i18n/locales/uk_UA; do
        if ! command -v "$tool" >/dev/null && [ ! -e "$tool" ]; then
            e2e_log "skipped: $tool is not installed (scripts/setup installs orca, speech-dispatcher and locales)"
            exit 77
        fi
    done
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        e2e_log "skipped: another Orca of this user is running, and Orca runs only once per user"
        exit 77
    fi
}

# Starts the accessibility bus, speech-dispatcher and Orca under the pupils' locale, in a home of their
# own with Orca's default settings, and waits until Orca speaks. The program started afterwards gets the
# same locale and the accessibility bus.
sr_start()
{
    local home=$E2E_TMP/home locales=$E2E_TMP/locales conf
    sr_need_tools
    mkdir -p "$home" "$locales"
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
    SR_SPOKEN=$E2E_TMP/spoken.txt
    : >"$SR_SPOKEN"

    # Orca, speech-dispatcher and the program need the locale itself, not only its name; it is built here
    # when the system lacks it.
    if ! locale -a 2>/dev/null | grep -qix 'uk_UA.utf-\?8'; then
        localedef -i uk_UA -f UTF-8 "$locales/$SR_LOCALE" 2>"$E2E_TMP/localedef.log" ||
            { cat "$E2E_TMP/localedef.log" >&2; e2e_fail "cannot build the $SR_LOCALE locale"; }
        export LOCPATH=$locales
    fi

    # No sound card: ALSA's null device takes whatever speech-dispatcher opens.
    printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
    conf=$XDG_CONFIG_HOME/speech-dispatcher
    mkdir -p "$conf/modules"
    cat >"$conf/speechd.conf" <<EOF
LogLevel 3
LogDir "$E2E_TMP"
AudioOutputMethod "alsa"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "uk"
EOF
    # The generic module runs this command for each text; control characters become spaces, so that each
    # text is one line.
    cat >"$conf/modules/capture.conf" <<EOF
GenericExecuteSynth "printf %s \\'\$DATA\\' | tr '[:cntrl:]' ' ' >>'$SR_SPOKEN'; echo >>'$SR_SPOKEN'"
GenericMaxChunkLength 100000
GenericLanguage "uk" "uk" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "uk" "MALE1" "uk"
AddVoice "en" "MALE1" "en"
DefaultVoice "uk"
EOF

    e2e_start_accessibility_bus
    E2E_PROGRAM_ENV+=(LANG="$SR_LOCALE" LC_ALL="$SR_LOCALE" LANGUAGE=uk ${LOCPATH:+LOCPATH="$LOCPATH"})

    e2e_start_helper env LANG="$SR_LOCALE" LC_ALL="$SR_LOCALE" LANGUAGE=uk \
        speech-dispatcher --run-single --timeout 0 --config-dir "$conf"
    e2e_poll 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
        { cat "$E2E_TMP/speech-dispatcher.log" >&2 2>/dev/null; e2e_fail "speech-dispatcher did not start"; }

    # Kept next to the test's output while it runs and when it fails.
    SR_ORCA_LOG=$E2E_OUT/$E2E_NAME-orca.log
    e2e_start_helper env LANG="$SR_LOCALE" LC_ALL="$SR_LOCALE" LANGUAGE=uk orca --debug-file="$SR_ORCA_LOG"
    e2e_poll 60 test -s "$SR_SPOKEN" || e2e_fail "Orca said nothing within 60 s"
}

# The number of lines spoken so far: a mark to look for speech after.
sr_mark() { wc -l <"$SR_SPOKEN"; }

# What was spoken after MARK, as one line with single spaces.
sr_heard_since() { tail -n "+$(($1 + 1))" "$SR_SPOKEN" | tr '\n' ' ' | tr -s ' '; }

sr_squeeze() { printf '%s' "$1" | tr -s ' '; }

sr_heard() { [[ $(sr_heard_since "$1") == *"$(sr_squeeze "$2")"* ]]; }

# sr_wait_heard MARK TEXT [TIMEOUT]: waits until TEXT was spoken after MARK.
sr_wait_heard()
{
    e2e_poll "${3:-20}" sr_heard "$1" "$2" ||
        e2e_fail "did not hear \"$2\"; heard since: \"$(sr_heard_since "$1")\""
}

sr_grown() { (($(sr_mark) > $1)); }

# Whether anything was spoken after MARK besides the time left, which may be told at any moment.
sr_grown_besides_time() { tail -n "+$(($1 + 1))" "$SR_SPOKEN" | grep -qvE '^[[:space:]]*(Залишил[ао]сь|$)'; }

# sr_wait_more MARK [TIMEOUT]: waits until anything was spoken after MARK.
sr_wait_more()
{
    e2e_poll "${2:-20}" sr_grown "$1" || e2e_fail "nothing was spoken"
}

# sr_in_order TEXT PIECE...: whether the pieces come in TEXT in this order.
sr_in_order()
{
    local rest=$1 piece
    shift
    for piece in "$@"; do
        piece=$(sr_squeeze "$piece")
        [[ $rest == *"$piece"* ]] || return 1
        rest=${rest#*"$piece"}
    done
}

# sr_said_last MARK TEXT: TEXT is what was spoken last after MARK, nothing came after it to cut it short
# but the time left, which may fall at any moment. A key that only echoes (Shift) closes the burst, as
# Orca speaks in the order things happen.
sr_said_last()
{
    local mark=$1 text after
    text=$(sr_squeeze "$2")
    sr_wait_heard "$mark" "$text"
    e2e_key "$(xdotool getactivewindow)" Shift_L
    e2e_poll 20 sr_heard_after "$mark" "$text" Shift || e2e_fail "the Shift key was not echoed after \"$text\""
    after=$(sr_heard_since "$mark")
    after=${after##*"$text"}
    after=${after%Shift*}
    after=$(printf '%s' "$after" | sed -E 's/Залишил[ао]сь [0-9]+ [[:alpha:]]+\.?//g; s/[[:space:][:punct:]]*(ліва|права)?[[:space:]]*$//')
    [[ -z ${after//[[:space:][:punct:]]/} ]] ||
        e2e_fail "after \"$text\" came \"$after\", which would cut it short"
}

sr_heard_after()
{
    local heard
    heard=$(sr_heard_since "$1")
    [[ $heard == *"$(sr_squeeze "$2")"*"$3"* ]]
}

# sr_review WINDOW LAST [PRESSES]: reads the window line by line with Orca's flat review (Insert+KP_Home
# to the top, then KP_Page_Up line after line) until LAST was heard; SR_REVIEWED holds all it heard.
sr_review()
{
    local window=$1 last=$2 presses=${3:-25} mark start i
    e2e_activate "$window"
    start=$(sr_mark)
    mark=$start
    xdotool keydown Insert key KP_Home keyup Insert
    sr_wait_more "$mark"
    # At the bottom Orca says nothing more.
    for ((i = 0; i < presses; i++)); do
        sr_heard "$start" "$last" && break
        mark=$(sr_mark)
        e2e_key "$window" KP_Page_Up
        e2e_poll 20 sr_grown_besides_time "$mark" || break
    done
    SR_REVIEWED=$(sr_heard_since "$start")
    sr_heard "$start" "$last" || e2e_fail "flat review did not reach \"$last\"; heard: \"$SR_REVIEWED\""
}
