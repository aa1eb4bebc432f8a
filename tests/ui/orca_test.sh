#!/bin/bash
# orca_test.sh PROGRAM: a short puzzle played under Orca; every result is
# heard once where the focus stands, the dialog with its values, and the
# menus opened by F10 do not hand the focus back to the text box. Exit code
# 77 (skipped) where Orca or a tool of orca-walk.sh is missing.
set -u
here=$(dirname "$0")
transcript=$(mktemp)
trap 'rm -f "$transcript"' EXIT
bash "$here/orca-walk.sh" "$1" "$transcript" \
    "type le chat dort" "key alt+i" \
    "key alt+x" "type le chiens dort" "key alt+g" "key Return" \
    "key alt+c" "key ctrl+z" \
    "key F10" "key Right" "key Escape" "key Escape"
status=$?
[ "$status" -eq 0 ] || exit "$status"
cat "$transcript"

failed=0
# heard STEP TEXT: the step's row holds TEXT exactly once.
heard() {
    local row count
    row=$(grep -F -m1 -- "$1" "$transcript")
    count=$(grep -o -F -- "$2" <<<"$row" | wc -l)
    if [ "$count" -ne 1 ]; then
        echo "FAIL: after \"$1\", \"$2\" heard $count times" >&2
        failed=1
    fi
}
# unheard STEP TEXT: the step's row lacks TEXT.
unheard() {
    if grep -F -m1 -- "$1" "$transcript" | grep -q -F -- "$2"; then
        echo "FAIL: after \"$1\", \"$2\" heard" >&2
        failed=1
    fi
}
heard "key alt+i" "10 lettres à placer"
heard "key alt+x" "Texte proposé"
heard "key alt+g" "4 lettres trouvées, 6 à placer"
heard "key alt+g" "Texte trouvé = "
heard "key alt+g" "Texte proposé = CHIENS"
heard "key alt+g" "Position du mot = 2"
heard "key alt+c" "Message copié"
heard "key ctrl+z" "Annulé : Générer"
heard "key F10" "Fichier"
heard "key Right" "Annuler"
unheard "key Right" "text"
exit "$failed"
