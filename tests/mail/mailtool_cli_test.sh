#!/bin/sh
# Checks dovane-mailtool's decoder commands end to end: mailtool_cli_test.sh TOOL
tool="$1"
fail=0
check() { # name expected actual
    if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2] got [$3]"; fail=1; fi
}
check decode-header "Șa" "$(printf '=?utf-8?B?yJhh?=' | "$tool" decode-header)"
check decode-text "șț" "$(printf '\272\376' | "$tool" decode-text --charset iso-8859-2)"
check decode-text-default "café" "$(printf 'caf\351' | "$tool" decode-text)"
check html2text "$(printf 'a\n\nb')" "$(printf '<p>a<p>b' | "$tool" html2text)"
"$tool" no-such-command 2>/dev/null
check unknown-command 2 $?

# parse --json and attachment saving: a folder target takes the safe name; nothing is
# overwritten without --force.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'Subject: =?utf-8?Q?=C8=98?=\nContent-Type: multipart/mixed; boundary=B\n\n--B\nContent-Type: application/x; name="../.secret"\nContent-Transfer-Encoding: base64\n\nTWFu\n--B--\n' > "$dir/m.eml"
check parse-json '{"subject":"Ș","from":"","to":"","cc":"","date":"","messageID":"","text":"","html":null,"attachments":[{"name":"../.secret","mime":"application/x","size":3}],"truncated":false,"skippedParts":0}' "$("$tool" parse --json "$dir/m.eml")"
mkdir "$dir/out"
check attachment-saved "$dir/out/_.secret" "$("$tool" attachment "$dir/m.eml" 0 -o "$dir/out")"
check attachment-bytes "Man" "$(cat "$dir/out/_.secret")"
"$tool" attachment "$dir/m.eml" 0 -o "$dir/out" 2>/dev/null
check no-overwrite 1 $?
echo old > "$dir/kept"
"$tool" attachment "$dir/m.eml" 0 -o "$dir/kept" 2>/dev/null
check kept-file old "$(cat "$dir/kept")"
"$tool" attachment "$dir/m.eml" 0 -o "$dir/kept" --force >/dev/null
check forced-overwrite "Man" "$(cat "$dir/kept")"
"$tool" attachment "$dir/m.eml" 1 -o "$dir/out" 2>/dev/null
check no-such-attachment 1 $?

# Every number argument that is none gives the usage and exit status 2, never an abort.
export DOVANE_HOME="$dir/home"
mkdir -p "$dir/home" "$dir/export"
for args in "attachment $dir/m.eml abc -o $dir/out" \
            "attachment $dir/m.eml 99999999999999999999 -o $dir/out" \
            "attachment $dir/m.eml -1 -o $dir/out" \
            "parse --max-bytes abc $dir/m.eml" "parse --max-bytes 0 $dir/m.eml" \
            "parse --max-bytes 99999999999999999999 $dir/m.eml" \
            "rows $dir/export --limit abc" "rows $dir/export --offset 1x" \
            "rows $dir/export --from now" "count $dir/export --to 1e999" \
            "search $dir/export q --limit -5"; do
    err=$("$tool" $args 2>&1 >/dev/null)
    check "number [$args]" 2 $?
    case "$err" in "dovane-mailtool: not a number: "*"usage: dovane-mailtool "*) ;;
        *) echo "FAIL number text [$args]: $err"; fail=1 ;; esac
done

# Errors name their cause.
mkfifo "$dir/fifo"
printf 'no header here\n' > "$dir/plain.txt"
expect_error() { # name expected-status expected-stderr command...
    name=$1 status=$2 text=$3
    shift 3
    err=$(timeout 20 "$@" 2>&1 >/dev/null)
    check "$name status" "$status" $?
    check "$name text" "$text" "$err"
}
expect_error parse-missing 1 "dovane-mailtool: $dir/none.eml: no such file" \
    "$tool" parse "$dir/none.eml"
expect_error parse-fifo 1 "dovane-mailtool: $dir/fifo: not a regular file" \
    "$tool" parse "$dir/fifo"
expect_error parse-folder 1 "dovane-mailtool: $dir/out: not a regular file" \
    "$tool" parse "$dir/out"
expect_error parse-not-message 1 "dovane-mailtool: $dir/plain.txt: not a message" \
    "$tool" parse "$dir/plain.txt"
expect_error attachment-missing-file 1 "dovane-mailtool: $dir/none.eml: no such file" \
    "$tool" attachment "$dir/none.eml" 0 -o "$dir/out"
expect_error attachment-missing-folder 1 \
    "dovane-mailtool: $dir/missing/x.bin: no such folder: $dir/missing" \
    "$tool" attachment "$dir/m.eml" 0 -o "$dir/missing/x.bin"
expect_error attachment-onto-fifo 1 "dovane-mailtool: $dir/fifo: not a regular file" \
    "$tool" attachment "$dir/m.eml" 0 -o "$dir/fifo" --force
ln -s "$dir/kept" "$dir/link"
expect_error attachment-onto-link 1 "dovane-mailtool: $dir/link: not a regular file" \
    "$tool" attachment "$dir/m.eml" 0 -o "$dir/link" --force
check link-target-kept "Man" "$(cat "$dir/kept")"
for command in index stats candidates count rows; do
    out=$("$tool" $command "$dir/no-such-export" 2>"$dir/err")
    check "$command-missing-folder status" 1 $?
    check "$command-missing-folder output" "" "$out"
    check "$command-missing-folder text" "dovane-mailtool: $dir/no-such-export: no such folder" \
        "$(cat "$dir/err")"
done
expect_error search-missing-folder 1 "dovane-mailtool: $dir/no-such-export: no such folder" \
    "$tool" search "$dir/no-such-export" q
expect_error stats-no-index 1 "dovane-mailtool: $dir/export: no readable index" \
    "$tool" stats "$dir/export"

# An index run names each file it could not read.
cp "$dir/m.eml" "$dir/export/good.eml"
cp "$dir/plain.txt" "$dir/export/bad.eml"
err=$("$tool" index "$dir/export" 2>&1 >/dev/null)
check index-status 0 $?
check index-names-failures "dovane-mailtool: $dir/export/bad.eml: not a message" "$err"
exit $fail
