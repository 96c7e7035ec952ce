#!/usr/bin/env bash
# Checks that each library of src/ includes only from its own folder and the folders below it.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(platform store model documents controls fields dialogs reports help app)
# The rank of each folder; a folder not in the order ranks -1. Worked out in the shell itself,
# with no command per include line, so that the check stays quick on a busy machine.
declare -A ranks
for i in "${!order[@]}"; do ranks[${order[$i]}]=$i; done
status=0
pattern='#include "([a-z]+)/'
while IFS=: read -r file _ line; do
    from=${file#src/}; from=${from%%/*}
    [[ $line =~ $pattern ]] || continue
    to=${BASH_REMATCH[1]}
    if [ "${ranks[$to]:--1}" -gt "${ranks[$from]:--1}" ]; then
        echo "$file includes from $to/, a layer above $from/"
        status=1
    fi
done < <(grep -rnE '#include "[a-z]+/' src)
exit $status
