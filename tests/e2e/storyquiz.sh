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

# answer_all RIGHT: answers the twelve questions in the test window ($test_window), the first RIGHT of
# them right, and waits for the results window (its id in $results).
answer_all()
{
    local q option chosen=0
    for ((q = 1; q <= 12; q++)); do
        option=${KEY[q - 1]}
        ((q <= $1)) || option=$((option % 3 + 1))
        ((option == chosen)) || e2e_click "$test_window" "$OPTION_X" "${OPTION_Y[option - 1]}"
        chosen=$option
        e2e_grab "$test_window" "$QUESTION_AREA" "$E2E_TMP/before.ppm"
        next_question "$test_window"
        ((q < 12)) || break
        e2e_wait_changed "$test_window" "$QUESTION_AREA" "$E2E_TMP/before.ppm" 5 ||
            e2e_fail "question $((q + 1)) did not come after question $q"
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
