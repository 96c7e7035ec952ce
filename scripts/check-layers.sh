#!/usr/bin/env bash
# Checks that each library of src/ includes only from its own folder and the folders below it.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(platform store model documents controls fields dialogs reports help app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
# Without a subprocess per line, so that the check stays quick on a busy machine.
pattern='#include "([a-z]+)/'
status=0
while IFS=: read -r file _ line; do
    from=${file#src/}; from=${from%%/*}
    [[ $line =~ $pattern ]] || continue
    to=${BASH_REMATCH[1]}
    if [ "${rank[$to]:--1}" -gt "${rank[$from]:--1}" ]; then
        echo "$file includes from $to/, a layer above $from/"
        status=1
    fi
done < <(grep -rnE '#include "[a-z]+/' src)
exit $status
