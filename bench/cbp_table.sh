#!/usr/bin/env bash
# Plans every example problem generatively and from its domain's example case base
# ("Quorvel" and "only CBP", rule ADG unless RULE says otherwise), and prints one row
# a problem and type:
#   problem type ms steps case position retrieval_ms result
# ms is the planning time as Run measures it (repeated automatically); result is
# solved, no plan, invalid (the independent validator rejects the plan) or error.
#
# usage: bench/cbp_table.sh   (QUORVEL: the program, default build/quorvel; RULE: ADG, SNN or Prody)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
quorvel=${QUORVEL:-build/quorvel}
rule=${RULE:-ADG}
validator="$root/bench/validate_plan.py"
[ -x "$quorvel" ] || { echo "cbp_table.sh: $quorvel is not built (set QUORVEL)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row() { printf '%-18s %-10s %7s %6s %5s %9s %13s  %s\n' "$@"; }
row problem type ms steps case position retrieval_ms result
for pair in blocksworld:blocks.ccb logistics:logistics.ccb; do
  dir=examples/${pair%%:*}
  ccb=$dir/${pair##*:}
  for problem in "$dir"/*.pddl; do
    [ "$(basename "$problem")" = domain.pddl ] && continue
    for type in generative quorvel cbp; do
      args=(plan "$dir/domain.pddl" "$problem" --repeat auto --timings -o "$work/plan.sol")
      [ "$type" != generative ] && args+=(--casebase "$ccb" --type "$type" --rule "$rule")
      "$quorvel" "${args[@]}" >/dev/null 2>"$work/err"
      code=$?
      timing=$(grep '^timings:' "$work/err")
      ms=$(sed -n 's/.* plan_ms=\([0-9]*\).*/\1/p' <<<"$timing")
      steps=$(sed -n 's/.* steps=\(-\?[0-9]*\).*/\1/p' <<<"$timing")
      cbp=$(grep '^CBP result:' "$work/err")
      case_no=$(sed -n 's/.*case \(-\?[0-9]*\) position.*/\1/p' <<<"$cbp")
      position=$(sed -n 's/.*position \(-\?[0-9]*\) visited.*/\1/p' <<<"$cbp")
      retrieval=$(sed -n 's/.*retrieval-ms \([0-9]*\).*/\1/p' <<<"$cbp")
      case $code in
        0) if python3 "$validator" "$dir/domain.pddl" "$problem" "$work/plan.sol" >/dev/null; then
             result=solved
           else
             result=invalid
           fi ;;
        12) result="no plan" ;;
        *) result="error $code" ;;
      esac
      row "$(basename "$problem" .pddl)" "$type" "${ms:--}" "${steps:--}" "${case_no:--}" "${position:--}" \
        "${retrieval:--}" "$result"
    done
  done
done
