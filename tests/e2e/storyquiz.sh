# SPDX-License-Identifier: GPL-3.0-or-later
# The program's windows as the end-to-end tests see them: titles, where the pupil clicks, and the
# pupil's usual moves. Sourced after lib.sh and e2e_begin.
# shellcheck shell=bash disable=SC2034 # the names are used by the test scripts

readonly LOGIN="Введи свої дані, учень!"
readonly RESULTS="Результати тесту"
readonly FAILURE="Відомості про тести"
readonly CONFIRM=" Учень, увага! "
# Information boxes are titled after the executable: its name up to the first dot, the rest lower case.
app_name=$(basename "$E2E_PROGRAM")
app_name=${app_name%%.*}
app_rest=${app_name:1}
readonly INFO="${app_name:0:1}${app_rest,,}"
unset app_name app_rest

testing_title() { echo "Тестується учень $1 $2"; }

# Client coordinates of what the pupil clicks.
readonly CLEAR=(200 104) SURNAME_FIELD=(316 36) GIVEN_FIELD=(316 62) START=(344 104)
readonly OPTION_X=304 OPTION_Y=(168 240 312)
readonly CHANGE_PUPIL=(636 156) RETAKE=(636 236) NEXT=(636 316)
readonly SAVE=(328 264) DETAILS=(408 264) LEAVE=(488 264)
readonly QUIT_PROGRAM=(260 100)
# Parts of windows compared as pictures.
readonly QUESTION_AREA=529x81+16+48 COUNTDOWN_AREA=105x46+583+48 STATUS_AREA=547x19+0+364
readonly FAILURE_TEXT_AREA=507x55+8+16
# The middle of each option's radio button, where its dot shows when it is chosen.
readonly CHOICE_DOT_AREAS=(4x4+28+166 4x4+28+238 4x4+28+310)

# next_question ID: clicks the next-question picture. A double-click counts as one click, so clicks
# that follow each other quickly land at alternating points, farther apart than a double-click strays.
next_clicks=0
next_question()
{
    local x=$((NEXT[0] - 6 + 12 * (next_clicks++ % 2)))
    e2e_click "$1" "$x" "${NEXT[1]}"
}

# The right option (1 = А, 2 = Б, 3 = В) of each question.
readonly KEY=(1 2 2 3 1 3 1 3 2 3 1 2)

# probe_start: reads the program ($E2E_APP_PID) over the accessibility bus from now on, through
# atspi_probe.py started once as a coprocess; the program must have been started after
# e2e_start_accessibility_bus. ask QUESTION prints the probe's answer.
probe_start()
{
    local answer
    coproc PROBE { /usr/bin/python3 "$E2E_DIR/atspi_probe.py" --pid "$E2E_APP_PID" 2>>"$E2E_APP_LOG"; }
    E2E_HELPER_PIDS+=("$PROBE_PID")
    PROBED_PID=$E2E_APP_PID
    if ! read -r -t $((90 * E2E_TIMEOUT_SCALE)) answer <&"${PROBE[0]}" || [ "$answer" != ready ]; then
        e2e_fail "the program is not on the accessibility bus"
    fi
}

ask()
{
    local answer
    echo "$*" >&"${PROBE[1]}"
    read -r -t $((60 * E2E_TIMEOUT_SCALE)) answer <&"${PROBE[0]}" ||
        e2e_fail "no answer over the accessibility bus to \"$*\""
    echo "$answer"
}

# at_question N: whether the test window ($test_window) names question N on its status line, as the
# pupil reads it; past it (but for question 1, which a retake brings after the last), or on to the
# results, the test fails at once.
at_question()
{
    local status
    e2e_is_shown "$RESULTS" && e2e_fail "the results window opened; question $1 was expected"
    status=$(ask status "$(e2e_title "$test_window")")
    [[ $status =~ \ ([0-9]+)\ з\ 12 ]] || return 1
    (($1 == 1 || BASH_REMATCH[1] <= $1)) ||
        e2e_fail "question ${BASH_REMATCH[1]} is shown, expected $1 (\"$status\")"
    ((BASH_REMATCH[1] == $1))
}

# wait_question N: waits until the test window shows question N. Nothing short of its number will
# do: the blank question area after the results, or a question half painted, is not question N.
wait_question()
{
    [ "${PROBED_PID:-}" = "$E2E_APP_PID" ] || probe_start
    e2e_poll 30 at_question "$1" ||
        e2e_fail "question $1 is not shown; the status line: \"$(ask status "$(e2e_title "$test_window")")\""
}

# Prints the option the test window ($test_window) shows chosen, as the pupil sees it.
shown_choice() { ask chosen "$(e2e_title "$test_window")"; }

# shows_chosen N: whether the test window shows option N chosen.
shows_chosen() { [ "$(shown_choice)" = "$1" ]; }

# choose Q N: clicks option N of question Q, unless the option chosen for the question before is that
# one already, and waits until it is shown chosen before the pupil moves on. A click that is not
# taken (seen twice in many runs on a loaded machine, both times in a retake) is clicked
# again, as a pupil who sees no dot would, and said on stderr; an option that was kept from the question
# before and is not shown chosen fails the test at once.
choose()
{
    if (($2 == chosen)); then
        shows_chosen "$2" || e2e_fail "question $1: option $2, kept from the question before, is not shown chosen"
        return 0
    fi
    e2e_click "$test_window" "$OPTION_X" "${OPTION_Y[$2 - 1]}"
    if ! e2e_poll 10 shows_chosen "$2"; then
        e2e_log "question $1: the click on option $2 was not taken (shown chosen: $(shown_choice)); clicking it again"
        e2e_click "$test_window" "$OPTION_X" "${OPTION_Y[$2 - 1]}"
        e2e_poll 10 shows_chosen "$2" || e2e_fail "question $1: option $2 is not shown chosen after two clicks"
    fi
    chosen=$2
}

# answer_all RIGHT: answers the twelve questions in the test window ($test_window), the first RIGHT of
# them right, and waits for the results window (its id in $results). Each click waits for its question
# to be shown, so none lands on the question before, and the next question is asked for only once the
# option is shown chosen.
answer_all()
{
    local q option chosen=0
    for ((q = 1; q <= 12; q++)); do
        wait_question "$q"
        option=${KEY[q - 1]}
        ((q <= $1)) || option=$((option % 3 + 1))
        choose "$q" "$option"
        next_question "$test_window"
    done
    results=$(e2e_wait_window "$RESULTS" 10)
}

# answer_box yes|no [TITLE]: answers the program's Yes/No box (titled $CONFIRM unless TITLE is given)
# with a click on the button. The two buttons sit side by side in the middle of the bottom row, Yes on
# the left.
answer_box()
{
    local box size width height x title=${2:-$CONFIRM}
    box=$(e2e_wait_window "$title" 10)
    size=$(e2e_client_size "$box")
    width=${size%x*} height=${size#*x}
    if [ "$1" = yes ]; then x=$((width / 2 - 41)); else x=$((width / 2 + 41)); fi
    e2e_click "$box" "$x" $((height - 24))
    e2e_wait_gone "$title" 5
}

# Dismisses the program's information box with Enter.
dismiss_info()
{
    local box
    box=$(e2e_wait_window "$INFO" 10)
    e2e_key "$box" Return
    e2e_wait_gone "$INFO" 5
}

# log_in SURNAME GIVEN: types the names into the login window (id in $login), starts the test and
# dismisses the greeting; sets test_window. The test window's title is the proof of what the program
# received; names that came out wrong are typed again from the login window.
log_in()
{
    local want try greeting title
    want=$(testing_title "$1" "$2")
    for try in 1 2 3; do
        e2e_click "$login" "${CLEAR[@]}"
        e2e_click "$login" "${SURNAME_FIELD[@]}"
        e2e_type "$login" "$1"
        e2e_click "$login" "${GIVEN_FIELD[@]}"
        e2e_type "$login" "$2"
        e2e_click "$login" "${START[@]}"
        if greeting=$(e2e_find_window "$INFO" 5); then
            e2e_key "$greeting" Return
            test_window=$(e2e_wait_window --like "$(testing_title '*' '*')" 10)
            title=$(e2e_title "$test_window")
            [ "$title" = "$want" ] && return 0
            e2e_log "try $try: the names came out as \"$title\"; typing them again"
            e2e_click "$test_window" "${CHANGE_PUPIL[@]}"
            answer_box yes
            login=$(e2e_wait_window "$LOGIN" 10)
        else
            e2e_log "try $try: the test did not start, a field stayed empty; typing the names again"
        fi
    done
    e2e_fail "the names \"$1\" \"$2\" could not be typed into the login window"
}
