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
check parse-json '{"subject":"Ș","from":"","to":"","cc":"","date":"","messageID":"","text":"","html":null,"attachments":[{"name":"../.secret","mime":"application/x","size":3}],"truncated":false}' "$("$tool" parse --json "$dir/m.eml")"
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
exit $fail
