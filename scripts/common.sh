# shellcheck shell=bash
# Shared by the scripts in this folder (sourced, not run): numbered step lines in Japanese
# (English after them), the tools' own output kept in a log file that is shown when a step
# fails, the number of build and test jobs (JOBS) and the package install with or without sudo.

poronami_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# JOBS=N chooses how many compile and test jobs run at once; the default is every core.
JOBS=${JOBS:-$(nproc)}
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "JOBS には 1 以上の数を指定してください（例: JOBS=2 $0）。JOBS=$JOBS は使えません。" >&2
    echo "JOBS must be a whole number of at least 1." >&2
    exit 2
fi

step_total=1
step_number=0
log_file=

# start_log NAME TOTAL: the log goes to build/logs/NAME.log. Run as root in a folder that
# belongs to someone else (su -c for the packages), it goes to /tmp, so that the build folder
# does not end up owned by root.
start_log()
{
    step_total=$2
    local folder="$poronami_top/build/logs"
    if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u "$poronami_top")" -ne 0 ]; then
        folder=$(mktemp -d "${TMPDIR:-/tmp}/poronami-logs.XXXXXX")
    fi
    mkdir -p "$folder"
    log_file="$folder/$1.log"
    : >"$log_file"
    echo "作業の記録（ログ）: $log_file"
}

# step JAPANESE ENGLISH: announces the next step, e.g. "ビルドしています (2/3)…".
step()
{
    step_number=$((step_number + 1))
    echo "$1 ($step_number/$step_total)… / $2"
    printf '\n===== %s (%s/%s) =====\n' "$2" "$step_number" "$step_total" >>"$log_file"
}

# The tail of the current step's output and where the whole log is, after a failure.
show_failure()
{
    local lines=80
    echo "----- ログの最後 ${lines} 行 / last ${lines} lines of the log -----" >&2
    sed -n '/^===== .* ('"$step_number"'\/'"$step_total"') =====$/,$p' "$log_file" |
        tail -n "$lines" >&2
    echo "-----" >&2
    echo "失敗しました。ログ全体: $log_file" >&2
    echo "Failed; the whole log is $log_file" >&2
}

# logged COMMAND...: runs the command with its output in the log; on failure shows the log.
logged()
{
    if ! "$@" >>"$log_file" 2>&1; then
        show_failure
        exit 1
    fi
}

# The build with ninja's progress ([12/153]) on one terminal line, the output in the log.
build_logged()
{
    local status=0
    if [ -t 1 ]; then
        set +e
        cmake --build "$@" -j "$JOBS" 2>&1 | tee -a "$log_file" | while IFS= read -r line; do
            if [[ "$line" =~ ^\[([0-9]+/[0-9]+)\] ]]; then
                printf '\r  %s' "${BASH_REMATCH[1]}"
            fi
        done
        status=${PIPESTATUS[0]}
        set -e
        printf '\r\033[K'
    else
        cmake --build "$@" -j "$JOBS" >>"$log_file" 2>&1 || status=$?
    fi
    if [ "$status" -ne 0 ]; then
        show_failure
        exit 1
    fi
}

# configure_logged BUILD_FOLDER CMAKE_ARGUMENTS...
configure_logged()
{
    local folder=$1
    shift
    logged cmake -S "$poronami_top" -B "$folder" -G Ninja "$@"
}

# Installs the Debian packages of debian-packages.txt that are missing, as root or with sudo.
# Without sudo it says how to do it as root instead, and stops.
install_packages()
{
    local wanted missing=() pkg
    mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$poronami_top/scripts/debian-packages.txt")
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "  必要なパッケージはすべて入っています。/ All packages are installed."
        return 0
    fi
    echo "  入れるパッケージ / installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        local installer
        installer=$(printf '%q' "$poronami_top/scripts/install-packages.sh")
        if ! command -v sudo >/dev/null 2>&1; then
            cat >&2 <<EOF
sudo が入っていないため、パッケージを入れられません。次のどちらかをしてください。
  1. root のパスワードを使って、必要なパッケージを入れる:
       su -c '$installer'
     そのあと、もう一度 $0 を実行してください。
  2. sudo を入れて、自分 ($(id -un)) を sudo グループに加える（ログインし直すと使えます）:
       su -c 'apt-get update && apt-get install -y sudo && adduser $(id -un) sudo'
sudo is not installed: run the first command above as root, then $0 again, or install sudo.
EOF
            exit 1
        fi
        # Asks for the password here, on the terminal, when sudo needs one.
        if ! sudo -n env true 2>/dev/null && ! sudo -v; then
            cat >&2 <<EOF
sudo でパッケージを入れられませんでした（パスワードが違うか、sudo を使う権限がありません）。
root のパスワードを使って、次のコマンドで入れてから、もう一度 $0 を実行してください:
       su -c '$installer'
sudo failed: install the packages as root with the command above, then run $0 again.
EOF
            exit 1
        fi
        sudo=(sudo)
    fi
    logged "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    logged "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# run_ctest CTEST_ARGUMENTS...: every line goes to the log; the terminal shows the failures
# with their output and ctest's closing summary. Returns ctest's exit code.
run_ctest()
{
    local status
    set +e
    ctest --output-on-failure -j "$JOBS" "$@" 2>&1 | tee -a "$log_file" |
        grep --line-buffered -v -E '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed '
    status=${PIPESTATUS[0]}
    set -e
    return "$status"
}
