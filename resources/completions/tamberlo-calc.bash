# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tamberlo-calc: its options, and the values of --chip and the series.

_tamberlo_calc() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits --option=value at the '=': complete the value of the word before it.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local chips='3842/43 3844/45 UC1842 UC1843 UC1844 UC1845 UC2842 UC2843 UC2844 UC2845
        UC3842 UC3843 UC3844 UC3845'
    local options='--chip --freq --duty --rt --ct --series --rt-series --ct-series --top
        --measured-freq --measured-duty --rt-tolerance --ct-tolerance --discharge-current
        --threshold-swing --temperature --plot --spice --report --json --help --help-all --version'
    COMPREPLY=()
    case $prev in
    --chip)
        mapfile -t COMPREPLY < <(compgen -W "$chips" -- "$cur")
        return
        ;;
    --series | --rt-series | --ct-series)
        mapfile -t COMPREPLY < <(compgen -W 'E6 E12 E24 E48 E96 E192' -- "$cur")
        return
        ;;
    --plot)
        # A chart file: folders and the two formats it writes.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -X '!*.[sS][vV][gG]' -- "$cur"
            compgen -f -X '!*.[pP][nN][gG]' -- "$cur"
            compgen -d -- "$cur")
        return
        ;;
    --report)
        # A report: folders and PDF files.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -X '!*.[pP][dD][fF]' -- "$cur"
            compgen -d -- "$cur")
        return
        ;;
    --spice)
        # A netlist: any file name.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --freq | --duty | --rt | --ct | --top | --measured-freq | --measured-duty | --rt-tolerance | \
        --ct-tolerance | --discharge-current | --threshold-swing | --temperature)
        # A number: nothing to offer.
        return
        ;;
    esac
    if [[ $cur == -* || -z $cur ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    fi
}
complete -F _tamberlo_calc tamberlo-calc
