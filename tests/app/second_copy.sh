#!/usr/bin/env bash
# One copy of the installed program per data file, whatever the path to it: symbolic links
# planted where the locks go are not followed and still leave locks; a second copy in the same
# session stops at the single-instance lock; one in a session of its own (another home folder
# and runtime folder) that reaches the same data file through a link to the file or to its
# folder stops at the data file's lock, says that a copy is already running and ends with 0,
# the first copy and the file untouched. A hard link to the data file, another name of it in a
# folder of its own, is refused by the lock on the file itself. Once the first copy has quit,
# the copy through the link opens the file and locks it beside the file itself. A file named
# on the command line with ".." after a link to a folder is the file the system finds there:
# the existing file is opened, with its entries, and no other file is made.
# Usage: second_copy.sh <build folder> <make_report_fixture program> <list_entries program>
set -euo pipefail

build=$1
make_fixture=$2
list_entries=$3
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# The first line of a lock file: the process id of its holder.
holder_of() { sed -n 1p "$1" 2>/dev/null || true; }
data_lock=$HOME/Documents/.Hourvane\ Data.lock
instance_lock=$XDG_RUNTIME_DIR/org.hourvane.single-instance.lock

step "links planted where both locks go are replaced, not followed"
printf 'planted\n' >"$work/planted"
mkdir -p "$HOME/Documents"
ln -s "$work/planted" "$instance_lock"
ln -s "$work/planted" "$data_lock"
"$exe" 2>>"$work/program.log" &
first=$!
pids+=("$first")
wait_main_windows "$first" 1
grep -q "going on without one" "$work/program.log" && fail "a copy runs without a lock"
[ "$(cat "$work/planted")" = planted ] || fail "the file a link led to was written"
for lock in "$instance_lock" "$data_lock"; do
    [ -f "$lock" ] && [ ! -L "$lock" ] || fail "no lock file at $lock"
    [ "$(holder_of "$lock")" = "$first" ] || fail "$lock does not name the running copy"
done
before=$(md5sum "$data_file")

step "a second copy in the same session says so and ends with 0"
run_answering 1
grep -qF "$instance_lock is held by another process ($first)." "$work/program.log" ||
    fail "the second copy was not stopped by the single-instance lock"

# Starts a copy in a session of its own (home folder $1) and answers its message: a copy is
# already running. It is stopped at the lock named $2 (the data file's lock file unless given).
refused_in_own_session() {
    local home=$1 held=${2:-$data_lock}
    mkdir -m 700 "$home.runtime"
    HOME=$home XDG_RUNTIME_DIR=$home.runtime run_answering 1
    grep -qF "$held is held by another process ($first)." "$work/program.log" ||
        fail "the copy through the link was not stopped by the data file's lock"
    kill -0 "$first" 2>/dev/null || fail "the first copy ended"
    [ "$(md5sum "$data_file")" = "$before" ] || fail "the data file was changed"
    [ "$(holder_of "$data_lock")" = "$first" ] || fail "the first copy's lock was taken"
}

step "a copy of another session, its data file a link to the first one's, is refused"
mkdir -p "$work/linked/Documents"
ln -s "$data_file" "$work/linked/Documents/Hourvane Data"
refused_in_own_session "$work/linked"
[ ! -e "$work/linked/Documents/.Hourvane Data.lock" ] || fail "a lock beside the link"

step "a copy of another session, its documents folder a link to the first one's, is refused"
mkdir -p "$work/folder-linked"
ln -s "$HOME/Documents" "$work/folder-linked/Documents"
refused_in_own_session "$work/folder-linked"

step "a copy of another session, its data file a hard link to the first one's, is refused"
mkdir -p "$work/hard/Documents"
ln "$data_file" "$work/hard/Documents/Hourvane Data"
refused_in_own_session "$work/hard" "$work/hard/Documents/Hourvane Data"
[ "$(ls -A "$work/hard/Documents")" = "Hourvane Data" ] || fail "a lock file left beside the link"

step "after the first copy's quit, the copy through the link opens the file"
quit_with_ctrl_q "$first"
HOME=$work/linked XDG_RUNTIME_DIR=$work/linked.runtime "$exe" 2>>"$work/program.log" &
linked=$!
pids+=("$linked")
wait_main_windows "$linked" 1
[ "$(holder_of "$data_lock")" = "$linked" ] || fail "the file is not locked beside itself"
[ ! -e "$work/linked/Documents/.Hourvane Data.lock" ] || fail "a lock beside the link"
quit_with_ctrl_q "$linked"

step "a file named with \"..\" after a link to a folder is the file the system finds there"
mkdir -p "$work/real/Documents" "$work/user"
"$make_fixture" "$work/real/Documents/Hourvane Data" "$work/expected-export" ||
    fail "could not write the data file with entries"
ln -s "$work/real/Documents" "$work/user/dl"
entries_before=$("$list_entries" "$work/real/Documents/Hourvane Data")
[ -n "$entries_before" ] || fail "the data file has no entries"
(cd "$work" && exec "$exe" "user/dl/../Documents/Hourvane Data") 2>>"$work/program.log" &
dotted=$!
pids+=("$dotted")
wait_main_windows "$dotted" 1
[ "$(holder_of "$work/real/Documents/.Hourvane Data.lock")" = "$dotted" ] ||
    fail "the existing data file is not the one opened"
[ "$(ls -A "$work/user")" = dl ] || fail "another file was made: $(ls -AR "$work/user")"
quit_with_ctrl_q "$dotted"
[ "$("$list_entries" "$work/real/Documents/Hourvane Data")" = "$entries_before" ] ||
    fail "the entries of the data file changed"
[ "$(ls -A "$work/user")" = dl ] || fail "another file was made: $(ls -AR "$work/user")"

echo "second copy: ok"
