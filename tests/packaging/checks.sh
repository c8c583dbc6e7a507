# The package tests' one way to check: sourced by each, after it has made its scratch directory $root.
#   check WHAT COMMAND...   runs COMMAND, counts it passed or failed, and on a failure names WHAT and
#                           shows the last lines COMMAND printed
#   summary NAME            prints "NAME: N passed, N failed" and answers whether none failed
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@" >"$root/check.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
    tail -n 20 "$root/check.log"
  fi
}
summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
