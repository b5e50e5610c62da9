# Sourced by scripts/test: a Firebird server on 127.0.0.1:3050 for the tests of databases shared
# by several workstations, with the administrator password the program tries second. Leaves a
# server that is already running alone.

firebird_port_open() {
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

if firebird_port_open; then
    echo "firebird: a server is already listening on 3050; using it"
elif [ ! -x /usr/sbin/firebird ]; then
    echo "firebird: /usr/sbin/firebird is not installed; the server tests will be skipped"
else
    if [ "$(id -u)" -ne 0 ]; then
        firebird_sudo=sudo
    else
        firebird_sudo=
    fi
    # The password is set in the security database itself, which only works with no server
    # running.
    echo "create or alter user SYSDBA password 'plumbgate' using plugin Srp; commit;" |
        $firebird_sudo env -u FIREBIRD_LOCK isql-fb -q -user SYSDBA \
            /var/lib/firebird/3.0/system/security3.fdb >/dev/null
    firebird_log=$(mktemp -t vz800-firebird.XXXXXX.log)
    $firebird_sudo env -u FIREBIRD_LOCK /usr/sbin/firebird >"$firebird_log" 2>&1 &
    firebird_pid=$!
    for _ in $(seq 1 100); do
        firebird_port_open && break
        sleep 0.2
    done
    if ! firebird_port_open; then
        echo "firebird: the server did not start:" >&2
        cat "$firebird_log" >&2
        exit 1
    fi
    echo "firebird: server started (pid $firebird_pid)"
    # The server does not always act on SIGTERM when it is idle: give it a few seconds to shut
    # down cleanly, then end it (a test server holds nothing worth keeping).
    firebird_stop() {
        $firebird_sudo kill "$firebird_pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$firebird_pid" 2>/dev/null || break
            sleep 0.1
        done
        $firebird_sudo kill -9 "$firebird_pid" 2>/dev/null || true
        wait "$firebird_pid" 2>/dev/null || true
        rm -f "$firebird_log"
    }
    cleanup_hooks+=(firebird_stop)
fi
