#!/usr/bin/env bash
# Checks that a manual page is in step with its program's --help:
#   check_man_page.sh PROGRAM PAGE
# - the page's .TH line names the version the program's --version gives;
# - every option the program's --help lists appears in the page's OPTIONS section;
# - every subcommand that a --help lists (at any depth: "casebase build") has a
#   section of its own in the page, `.SS "NAME SUB ..."`, and every option that the
#   subcommand's --help lists appears in that section (as \-\-name or \-x);
# - every section `.SS "NAME SUB ..."` names a subcommand that exists, and every
#   option a section lists as an item (`.TP`, then a line of \fB\-\-name\fR) is
#   one its subcommand takes.
# -h and --help, which every subcommand takes, need appear in OPTIONS only.
# Prints one line per disagreement and fails when there is any.
set -euo pipefail
program=$1
page=$2
name=$(basename "$program")
problems=0
complain() {
  echo "$page: $*"
  problems=$((problems + 1))
}

# The options a --help text lists: the words starting with - or -- at the head of
# its option lines ("  -o,--out TEXT  ..." gives -o and --out).
options_of() {
  sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/  .*//' | grep -oE '(^|[ ,])--?[A-Za-z0-9][A-Za-z0-9_-]*' |
    sed 's/^[ ,]//' | sort -u
}
# The subcommands a --help text lists, from its SUBCOMMANDS: block.
subcommands_of() {
  sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p'
}
# The roff text of a section: from its heading to the next .SS or .SH.
section() {
  awk -v head="$1" '
    /^\.S[HS] / { on = ($0 == head) ; next }
    on { print }' "$page"
}

check_options() {  # HELP-TEXT SECTION-TEXT WHERE
  local opt
  while IFS= read -r opt; do
    [ -z "$opt" ] && continue
    case "$opt" in -h | --help) [ "$3" != OPTIONS ] && continue ;; esac
    # As a page writes it: every - escaped.
    [[ $2 == *"${opt//-/\\-}"* ]] || complain "$opt of '$3' is not in its section"
  done < <(options_of <<<"$1")
}

# The help of the program or of a subcommand; a program that cannot give it fails
# the check at once.
help_of() {
  "$program" "$@" --help 2>&1 || {
    echo "$name $* --help failed" >&2
    exit 1
  }
}
top_help=$(help_of)
# The page's heading names the program's version.
version=$("$program" --version 2>&1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n 1) || true
grep -qE "^\.TH .*\"quorvel ${version//./\\.}\"" "$page" || complain "the .TH line does not name version $version"
check_options "$top_help" "$(section '.SH OPTIONS')" OPTIONS

declare -A known=()
walk() {  # the words of a subcommand, e.g. "casebase build"
  local words=$1 help sub
  # shellcheck disable=SC2086 # the words are the subcommand's path
  help=$(help_of $words)
  known["$words"]=1
  local text
  text=$(section ".SS \"$name $words\"")
  if ! grep -qxF ".SS \"$name $words\"" "$page"; then
    complain "no section .SS \"$name $words\""
  else
    check_options "$help" "$text" "$name $words"
    # The items of the section name options the subcommand takes.
    local listed item
    listed=$(options_of <<<"$help")
    while IFS= read -r item; do
      [ -z "$item" ] && continue
      [[ $'\n'$listed$'\n' == *$'\n'"$item"$'\n'* ]] || complain "'$name $words' documents $item, which it does not take"
    done < <(grep -A1 '^\.TP' <<<"$text" | grep '^\\fB\\-' | sed 's/\\-/-/g' | grep -oE '\\fB-[A-Za-z0-9_-]*' |
      sed 's/^\\fB//')
  fi
  while IFS= read -r sub; do
    [ -n "$sub" ] && walk "$words $sub"
  done < <(subcommands_of <<<"$help")
}
while IFS= read -r sub; do
  [ -n "$sub" ] && walk "$sub"
done < <(subcommands_of <<<"$top_help")

while IFS= read -r heading; do
  words=${heading#.SS \"$name }
  words=${words%\"}
  [ -n "${known[$words]:-}" ] || complain "section $heading names no subcommand of $name"
done < <(grep "^\.SS \"$name " "$page")

if [ "$problems" -gt 0 ]; then
  echo "$problems disagreement(s) between $page and $name --help" >&2
  exit 1
fi
echo "$page agrees with $name --help (${#known[@]} subcommands)"
