#!/usr/bin/env bash
# The direction of includes in the app's sources:
#   - nothing under core/ includes anything under features/;
#   - the presentation of one feature includes no other feature's
#     presentation (features/X/presentation does not reach
#     features/Y/presentation: screens of other features open by route).
# Usage: check_includes.sh <app source folder, e.g. src/app>
# Prints one line per offending include and exits 1 when there is any.
set -euo pipefail

root="${1:?usage: check_includes.sh <app source folder>}"
if [[ ! -d "$root/core" && ! -d "$root/features" ]]; then
    echo "no core/ or features/ under $root" >&2
    exit 2
fi
cd "$root"

folders=()
[[ -d core ]] && folders+=(core)
[[ -d features ]] && folders+=(features)

# Sets `target`: the include's path from the app folder. "core/…",
# "features/…" and "main/…" are taken from there, anything else beside the
# including file.
resolve() {
    local file="$1" include="$2"
    case "$include" in
        core/* | features/* | main/*) target="$include" ;;
        *)
            target="${file%/*}/$include"
            if [[ "$target" == *..* || "$target" == *./* ]]; then
                target="$(realpath -m --relative-to=. "$target")"
            fi
            ;;
    esac
}

found=0
while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    if [[ "$text" =~ include[[:space:]]*\"([^\"]+)\" ]]; then
        include="${BASH_REMATCH[1]}"
    elif [[ "$text" =~ include[[:space:]]*\<([^\>]+)\> ]]; then
        include="${BASH_REMATCH[1]}"
        # Angle brackets name the app's own files only from the app folder.
        [[ "$include" == core/* || "$include" == features/* ]] || continue
    else
        continue
    fi
    resolve "$file" "$include"

    if [[ "$file" == core/* && "$target" == features/* ]]; then
        echo "$file:$line: core includes a feature: $include"
        found=1
    elif [[ "$file" =~ ^features/([^/]+)/presentation/ ]]; then
        own="${BASH_REMATCH[1]}"
        if [[ "$target" =~ ^features/([^/]+)/presentation/ && "${BASH_REMATCH[1]}" != "$own" ]]; then
            echo "$file:$line: presentation of $own includes presentation of ${BASH_REMATCH[1]}: $include"
            found=1
        fi
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${folders[@]}" | LC_ALL=C sort -t: -k1,1 -k2,2n)

exit "$found"
