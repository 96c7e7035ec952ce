#!/usr/bin/env bash
# Checks that each library of src/ includes only from its own folder and the folders below it.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(platform store model documents controls fields dialogs reports help app)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }
status=0
while IFS=: read -r file _ line; do
    from=${file#src/}; from=${from%%/*}
    to=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$line")
    if [ "$(rank "$to")" -gt "$(rank "$from")" ]; then
        echo "$file includes from $to/, a layer above $from/"
        status=1
    fi
done < <(grep -rnE '#include "[a-z]+/' src)
exit $status
