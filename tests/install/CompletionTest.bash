#!/usr/bin/env bash
# The installed bash completion of both programs, in a bash without the
# bash-completion package: what each tab offers, and that it learns the
# programs' commands and options from their --help alone (which loads no
# plug-in), once for each program and command.
#
#   bash CompletionTest.bash <installed prefix> <scratch folder>
set -uo pipefail
tree=$1
scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch/files/dir" "$scratch/bin"
touch "$scratch/files/old.jsonl" "$scratch/files/new.jsonl" "$scratch/files/ids.txt" "$scratch/files/report.html"
# Each program as the completion runs it, writing down how it was asked.
# The folders reach it by the environment, never as shell code, whatever
# characters their names hold.
export COMPLETION_SCRATCH=$scratch COMPLETION_TREE=$tree
for program in feldinfo feldpflege; do
  printf '#!/bin/sh\nprintf "%%s\\n" "%s $*" >> "$COMPLETION_SCRATCH/asked"\nexec "$COMPLETION_TREE/bin/%s" "$@"\n' \
    "$program" "$program" >"$scratch/bin/$program"
  chmod 755 "$scratch/bin/$program"
done
cd "$scratch/files" || exit 2
# PATH splits at ':', which the scratch folder's name may hold: the
# programs by a link of a plain name.
plain=$(mktemp -d) || exit 2
trap 'rm -rf "$plain"' EXIT
ln -s "$scratch/bin" "$plain/bin" || exit 2
PATH="$plain/bin:$PATH"

source "$tree/share/bash-completion/completions/feldinfo" || exit 2

program_options="--help --json --debug --allow-unsafe-plugin --plugin"
# The data's years and sub-case types as feldpflege, which reads the
# tables, names them: "(years 2002-2010)", "(sub-case types: 57, 58)".
bounds=$("$tree/bin/feldpflege" list 58 1000 2>&1 | sed -n 's/.*(years \([0-9]*\)-\([0-9]*\)).*/\1 \2/p')
subcases=$("$tree/bin/feldpflege" list 1 2010 2>&1 | sed -n 's/.*(sub-case types: \(.*\)).*/\1/p' | tr -d ,)
if [[ -z $bounds || -z $subcases ]]; then
  echo "feldpflege does not name the data's years and sub-case types" >&2
  exit 2
fi
first=${bounds% *}
last=${bounds#* }
years=$(seq "$first" "$last" | tr '\n' ' ')
# The field ids on the forms of every sub-case type and year, as feldpflege
# lists them (its CSV's third column), and the operations that diff --op
# accepts, as its message names them.
fields=$(for subcase in $subcases; do
  for year in $years; do "$tree/bin/feldpflege" --csv list "$subcase" "$year" | tail -n +2 | cut -d, -f3; done
done | LC_ALL=C sort -u | tr '\n' ' ')
beraters=$(printf '%s\n' $fields | grep '^BERATER_' | tr '\n' ' ')
operations=$("$tree/bin/feldinfo" diff --op x old.jsonl new.jsonl 2>&1 |
  sed -n 's/.*(operations: \(.*\)).*/\1/p' | tr -d ,)
if [[ -z $fields || -z $beraters || -z $operations ]]; then
  echo "feldpflege does not list the data's fields, or feldinfo does not name diff's operations" >&2
  exit 2
fi
get_operations=$(printf '%s\n' $operations | grep '^get' | tr '\n' ' ')
# The words typed, the last one the word completed (as bash splits them,
# "--plugin=o" into --plugin = o), and exactly what the tab must offer.
cases=(
  # before a command: the program's options and its commands
  "feldinfo --|$program_options --version"
  "feldpflege --|--help --json --csv --version"
  "feldinfo ''|register forms form format meta dump diff"
  "feldinfo --json f|forms form format"
  "feldpflege ''|list diff changes history report"
  # after a command: its options, and the program's but --version
  "feldinfo meta --|$program_options --lfdnr --zeile"
  "feldinfo --json meta 58 2010 09 --z|--zeile"
  "feldinfo dump --|$program_options --fields --queries-of"
  "feldinfo diff --|$program_options --summary --markdown --op --field --year --unterfallart"
  "feldinfo register --|$program_options"
  "feldpflege report --|--help --json --csv --html --changes-only"
  # file names where a file is asked for
  "feldinfo --plugin o|old.jsonl"
  "feldinfo --plugin = o|old.jsonl"
  "feldinfo dump --fields i|ids.txt"
  "feldinfo dump --queries-of o|old.jsonl"
  "feldinfo diff o|old.jsonl"
  "feldinfo diff old.jsonl n|new.jsonl"
  "feldinfo diff d|dir"
  "feldpflege report --html r|report.html"
  "feldpflege report --changes-only --html ''|dir ids.txt new.jsonl old.jsonl report.html"
  # sub-case types and years where a command takes them
  "feldinfo forms ''|$subcases"
  "feldinfo --plugin old.jsonl forms ''|$subcases"
  "feldinfo forms 57 ''|$years"
  "feldinfo meta --lfdnr 1 58 $first|$first"
  "feldpflege list ''|$subcases"
  "feldpflege diff 58 2004 ''|$years"
  "feldpflege changes ''|$years"
  "feldpflege changes $first $last|$last"
  "feldinfo diff --year ''|$years"
  "feldinfo diff --summary --unterfallart ''|$subcases"
  # the field ids of the data where a command takes a field, and the
  # operations after --op
  "feldinfo meta 58 2010 ''|$fields"
  "feldinfo meta 58 2010 09 BERATER_|$beraters"
  "feldinfo form 57 2002 ''|$fields"
  "feldinfo --json format --plugin old.jsonl 58 2010 B|$beraters"
  "feldpflege history ''|$fields"
  "feldpflege --csv history BERATER_|$beraters"
  "feldinfo diff --field ''|$fields"
  "feldinfo diff --field = B|$beraters"
  "feldinfo diff --op ''|$operations"
  "feldinfo diff --summary --op get|$get_operations"
  "feldinfo diff --op = ''|$operations"
  "feldinfo diff --op register --field 09 o|old.jsonl"
  # nothing where nothing can be known: a number, a word too many, a value
  # that no field id or operation begins with
  "feldinfo meta --lfdnr ''|"
  "feldinfo diff old.jsonl new.jsonl ''|"
  "feldpflege history 09 ''|"
  "feldpflege changes $first $last ''|"
  "feldinfo meta 58 2010 berater|"
  "feldinfo diff --op Get|"
)

failures=0
for case in "${cases[@]}"; do
  eval "COMP_WORDS=(${case%%|*})"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _feldstamm "${COMP_WORDS[0]}" 2>"$scratch/stderr"
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ')
  expected=$(printf '%s\n' ${case#*|} | sort -u | tr '\n' ' ')
  if [[ $offered != "$expected" || -s $scratch/stderr ]]; then
    printf 'completing "%s" offers "%s", not "%s" %s\n' "${case%%|*}" "$offered" "$expected" \
      "$(cat "$scratch/stderr")" >&2
    failures=$((failures + 1))
  fi
done

# Every program run was for --help, and none twice.
if grep -v -- ' --help$' "$scratch/asked" >&2; then
  echo "the completion ran the programs for more than their --help (above)" >&2
  failures=$((failures + 1))
fi
if [[ -n $(sort "$scratch/asked" | uniq -d) ]]; then
  echo "the completion asked for a help twice:" >&2
  sort "$scratch/asked" | uniq -d >&2
  failures=$((failures + 1))
fi
exit $((failures == 0 ? 0 : 1))
