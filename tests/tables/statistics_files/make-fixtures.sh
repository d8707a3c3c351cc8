#!/bin/sh
# Writes the test files of this folder again: the SPSS files with PSPP, the
# Stata and SAS files from them with ReadStat's own readstat tool. The tests
# use the files as committed; neither program is needed to run them.
set -e
cd "$(dirname "$0")"
pspp fixtures.sps >/dev/null
readstat trial.sav trial.dta
readstat scores.sav scores.dta
readstat scores.sav scores.sas7bdat
readstat scores.sav scores.xpt
