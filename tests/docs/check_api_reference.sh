#!/usr/bin/env bash
# Checks that docs/api.md has an entry for every function and constant the two public headers
# declare, and that every entry names something the headers still declare.
#
# An entry is a level-3 heading that names the function in backticks; one heading may name a few
# functions that share a description, and overloads of one name share one entry:
#   ### `ViewSetImage`
#   ### `ViewGetx`, `ViewGety`
# Every backticked name in a level-3 heading counts as an entry.
# Usage: check_api_reference.sh [source folder]
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
headers=("$root/runtime/include/tessaril.h" "$root/runtime/include/tessaril_host.h")
reference="$root/docs/api.md"

for file in "${headers[@]}" "$reference"; do
  if [[ ! -f "$file" ]]; then
    echo "check_api_reference: missing $file" >&2
    exit 2
  fi
done

# The header without comments and preprocessor lines, as one stream of text.
clean_header() {
  sed -z 's#/\*[^*]*\*\+\([^/*][^*]*\*\+\)*/# #g' "$1" | sed -e 's#//.*$##' -e '/^[[:space:]]*#/d'
}

# Prints "function NAME" for each declared function, "constant NAME" for each constexpr constant
# and "type NAME" for each typedef or alias.
# Statements end at ';' or at a body's '{' at the outer level; `extern "C" {` blocks are looked
# into, bodies and initialisers are skipped. A function's name is the last identifier before its
# first '(' (so attributes after the parameters and function-pointer parameters do not count).
declarations() {
  clean_header "$1" | tr '\n\t' '  ' | awk '
    function emit(statement,    head, name) {
      gsub(/^ +| +$/, "", statement)
      if (statement == "") return
      if (statement ~ /^(typedef|using)[ (]/) {
        # typedef int (*Name)(...), typedef struct X Name, using Name = ...
        if (match(statement, /\(\*[ ]*[A-Za-z_][A-Za-z0-9_]*[ ]*\)/)) {
          name = substr(statement, RSTART + 2, RLENGTH - 3)
          gsub(/[ *)]/, "", name)
        } else if (statement ~ /^using /) {
          name = statement; sub(/^using +/, "", name); sub(/[ =].*$/, "", name)
        } else {
          name = statement; sub(/[ ;]*$/, "", name); sub(/^.*[^A-Za-z0-9_]/, "", name)
        }
        print "type " name
        return
      }
      if (statement ~ /^(static_assert|namespace|struct|class|enum|union|template)[ (<{]/) return
      if (statement ~ /(^| )constexpr / && index(statement, "=") > 0) {
        # inline constexpr int Name = value
        head = substr(statement, 1, index(statement, "=") - 1)
        sub(/ +$/, "", head)
        if (match(head, /[A-Za-z_][A-Za-z0-9_]*$/)) print "constant " substr(head, RSTART, RLENGTH)
        return
      }
      if (index(statement, "(") == 0) return
      head = " " substr(statement, 1, index(statement, "(") - 1)
      sub(/ +$/, "", head)
      if (match(head, /[A-Za-z_][A-Za-z0-9_]*$/)) print "function " substr(head, RSTART, RLENGTH)
    }
    {
      text = text $0
    }
    END {
      depth = 0; statement = ""; open = 0
      for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (depth > 0) {
          if (c == "{") depth++
          else if (c == "}") depth--
          continue
        }
        if (c == "{") {
          if (statement ~ /extern +"C" *$/) { open++; statement = ""; continue }
          emit(statement); statement = ""; depth = 1
          continue
        }
        if (c == "}") { if (open > 0) open--; statement = ""; continue }
        if (c == ";") { emit(statement); statement = ""; continue }
        statement = statement c
      }
      emit(statement)
    }'
}

functions=()
types=()
for header in "${headers[@]}"; do
  found=0
  while read -r kind name; do
    if [[ "$kind" == function ]]; then
      functions+=("$name")
      found=1
    elif [[ "$kind" == constant ]]; then
      functions+=("$name")  # a constant needs an entry as a function does
    else
      types+=("$name")
    fi
  done < <(declarations "$header")
  if [[ $found -eq 0 ]]; then
    echo "check_api_reference: no function declarations found in $header" >&2
    exit 2
  fi
done

# The entries of the reference: every backticked name in a "### " heading.
mapfile -t entries < <(grep -E "^###[[:space:]]" "$reference" |
  grep -oE "\`[A-Za-z_][A-Za-z0-9_]*\`" | tr -d "\`")

declare -A documented=()
for name in "${entries[@]}"; do documented["$name"]=1; done
declare -A declared=()
for name in "${functions[@]}" "${types[@]}"; do declared["$name"]=1; done

status=0
missing=$(for name in "${functions[@]}"; do
  [[ -n "${documented[$name]:-}" ]] || echo "$name"
done | sort -u)
if [[ -n "$missing" ]]; then
  echo "docs/api.md has no entry (a heading '### \`Name\`') for these declared names:"
  echo "$missing" | sed 's/^/  /'
  status=1
fi

stale=$(for name in "${entries[@]}"; do
  [[ -n "${declared[$name]:-}" ]] || echo "$name"
done | sort -u)
if [[ -n "$stale" ]]; then
  echo "docs/api.md has entries for names the headers no longer declare:"
  echo "$stale" | sed 's/^/  /'
  status=1
fi

if [[ $status -eq 0 ]]; then
  echo "docs/api.md covers all ${#functions[@]} declarations of the two headers"
fi
exit $status
