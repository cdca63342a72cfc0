#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers' include rules, read from the sources: src/core includes only itself and the C++
# standard library; src/io only core, io and the system's headers; src/words only core, words
# and the C++ standard library; src/plot neither cli nor gui.
# No header of the project (src, tests, bench) is named like a standard C or C++ header, which
# an include of that header could find instead. Each broken rule is one line, FILE:LINE: what;
# exit 1 if any.
# Usage: include_rules.sh [ROOT], ROOT being the source tree (default: this one).
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
src="$root/src"
[ -d "$src" ] || {
    echo "include_rules.sh: no src folder in $root" >&2
    exit 2
}

# The headers of the C++ standard library, C++23 included.
cxx_headers=(
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception execution expected filesystem
    flat_map flat_set format forward_list fstream functional future generator
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    mdspan memory memory_resource mutex new numbers numeric optional ostream print queue random
    ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
    spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf string
    string_view strstream syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
    cassert ccomplex cctype cerrno cfenv cfloat cinttypes ciso646 climits clocale cmath
    csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath
    ctime cuchar cwchar cwctype
    assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
    math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h
    stdio.h stdlib.h string.h tgmath.h time.h uchar.h wchar.h wctype.h
)
# The C library's headers that C++ has not taken over; a project file may not use their names
# either.
c_only_headers=(stdbit.h stdckdint.h stdnoreturn.h threads.h)

declare -A standard=()
for header in "${cxx_headers[@]}"; do
    standard[$header]=1
done
declare -A reserved=()
for header in "${cxx_headers[@]}" "${c_only_headers[@]}"; do
    reserved[${header,,}]=1
done

faults=0
quoted='^"([^"]+)"'
angled='^<([^>]+)>'
fault() {
    echo "$1: $2"
    faults=$((faults + 1))
}

# resolve PATH: sets resolved to PATH, relative to the root, without its . and .. parts, or
# to nothing where it leaves the root.
resolve() {
    local part parts=() kept=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case "$part" in
        "" | .) ;;
        ..)
            if [ "${#kept[@]}" -eq 0 ]; then
                resolved=
                return
            fi
            unset 'kept[-1]'
            ;;
        *) kept+=("$part") ;;
        esac
    done
    printf -v resolved '%s/' "${kept[@]}"
    resolved=${resolved%/}
}

# layer_of FOLDER INCLUDED: sets layer to the folder of src/ (or, outside src/, of the root)
# holding what a file of FOLDER (relative to the root) includes as INCLUDED, or to nothing for
# a header from outside the project. src/ is the include root; an include may also name a file
# beside the one including it.
layer_of() {
    layer=
    if [[ $2 == */* ]] && [ -d "$src/${2%%/*}" ]; then
        resolve "src/$2"
    elif [ -e "$root/$1/$2" ]; then
        resolve "$1/$2"
    else
        return 0
    fi
    case "$resolved" in
    src/*/*)
        resolved=${resolved#src/}
        layer=${resolved%%/*}
        ;;
    */*) layer=${resolved%%/*} ;;
    esac
}

# check LAYER: the includes of every C++ file under src/LAYER.
check() {
    local rule=$1 files=() hit file number text included where
    mapfile -d '' -t files < <(find "$src/$rule" -type f \( -name '*.h' -o -name '*.hpp' \
        -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.inl' \) -print0 | sort -z)
    [ "${#files[@]}" -gt 0 ] || return 0
    while IFS= read -r hit; do
        [[ $hit =~ ^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$ ]] ||
            continue
        file=${BASH_REMATCH[1]#"$root"/}
        number=${BASH_REMATCH[2]}
        text=${BASH_REMATCH[3]}
        where="$file:$number"
        if [[ $text =~ $quoted ]] || [[ $text =~ $angled ]]; then
            included=${BASH_REMATCH[1]}
        else
            fault "$where" "an include that this check cannot read: $text"
            continue
        fi
        layer_of "${file%/*}" "$included"
        case "$rule" in
        core)
            if [ -n "$layer" ]; then
                [ "$layer" = core ] ||
                    fault "$where" "core includes $included, of $layer; core is the model alone"
            elif [ -z "${standard[$included]:-}" ]; then
                fault "$where" "core includes $included, which is not of the C++ standard library"
            fi
            ;;
        io)
            case "$layer" in
            "" | core | io) ;;
            *) fault "$where" "io includes $included, of $layer; io includes only core and io" ;;
            esac
            ;;
        words)
            if [ -n "$layer" ]; then
                case "$layer" in
                core | words) ;;
                *) fault "$where" "words includes $included, of $layer; words includes only core and words" ;;
                esac
            elif [ -z "${standard[$included]:-}" ]; then
                fault "$where" "words includes $included, which is not of the C++ standard library"
            fi
            ;;
        plot)
            case "$layer" in
            cli | gui) fault "$where" "plot includes $included, of $layer, a layer above it" ;;
            esac
            ;;
        esac
    done < <(grep -H -n -E '^[[:space:]]*#[[:space:]]*include' -- "${files[@]}")
}

for rule in core io words plot; do
    [ -d "$src/$rule" ] && check "$rule"
done

# The project's headers, their names compared without case: on Windows' and macOS's file
# systems an include of <limits.h> finds a Limits.h.
for folder in src tests bench; do
    [ -d "$root/$folder" ] || continue
    while IFS= read -r -d '' file; do
        name=${file##*/}
        [ -z "${reserved[${name,,}]:-}" ] ||
            fault "${file#"$root"/}" "named like the standard header <${name,,}>"
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' \
        -o -name '*.hxx' \) -print0 | sort -z)
done

if [ "$faults" -gt 0 ]; then
    echo "include_rules.sh: $faults broken include rules" >&2
    exit 1
fi
