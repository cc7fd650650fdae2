# Sourced (POSIX sh or bash) by every script that calls apt-get.
#
# Another package installation holds the package manager's lock for minutes
# (a desktop's update service does so often); apt-get then fails at once with
# "Could not get lock". apt's own wait (-o DPkg::Lock::Timeout) covers only
# dpkg's locks, not the package lists that "apt-get update" locks, and waits
# without a word under -qq. So these functions wait themselves: on that error
# they say once that they wait and try again every 5 seconds, for at most 5
# minutes, then give up with apt's message.
#
#   apt_get ARG...       apt-get as root (through sudo unless root already)
#   apt_get_user ARG...  apt-get as the caller (apt-get source, apt-get download)

apt_lock_wait=300 # seconds
apt_lock_step=5

apt_get() {
    if [ "$(id -u)" -eq 0 ]; then
        apt_wait_for_lock env LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive apt-get "$@"
    else
        apt_wait_for_lock sudo env LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive apt-get "$@"
    fi
}

apt_get_user() {
    apt_wait_for_lock env LC_ALL=C.UTF-8 apt-get "$@"
}

# apt_wait_for_lock COMMAND...: runs COMMAND (an apt-get call in the C locale,
# so that its lock message can be recognised) until it ends other than on a
# held lock, or the wait is over. Ends with COMMAND's exit status.
apt_wait_for_lock() {
    _apt_err=$(mktemp)
    _apt_waited=0
    while :; do
        _apt_rc=0
        "$@" 2>"$_apt_err" || _apt_rc=$?
        if [ "$_apt_rc" -eq 0 ] || ! grep -q 'Could not get lock' "$_apt_err"; then
            break
        fi
        if [ "$_apt_waited" -ge "$apt_lock_wait" ]; then
            echo "Die Paketverwaltung ist nach $((apt_lock_wait / 60)) Minuten noch belegt;" \
                "bitte später noch einmal versuchen." >>"$_apt_err"
            break
        fi
        if [ "$_apt_waited" -eq 0 ]; then
            echo "Eine andere Paketinstallation läuft gerade: warte bis zu" \
                "$((apt_lock_wait / 60)) Minuten, bis die Paketverwaltung frei ist ..." >&2
        fi
        sleep "$apt_lock_step"
        _apt_waited=$((_apt_waited + apt_lock_step))
    done
    cat "$_apt_err" >&2
    rm -f "$_apt_err"
    return "$_apt_rc"
}
