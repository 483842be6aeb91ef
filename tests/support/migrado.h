#pragma once
// The template database of tests that need the program's whole schema: an
// empty database brought up by the program's own migration runner, prepared
// once per build and copied per test.
#include "dbfixture.h"

dbtest::Template migratedTemplate();
