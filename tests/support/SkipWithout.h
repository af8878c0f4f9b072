#pragma once

// Skips the current test when the machine lacks something it needs (a program, a device, a database server).
// CTest shows such a test as skipped, not passed (its SKIP_REGULAR_EXPRESSION matches the message). Where every
// such thing is installed — scripts/test, and so CI, set VELARO_TEST_EVERYTHING — the lack is a failure instead,
// so a run that claims to have tested something never skipped it.

#include <QString>
#include <QtTest>

// The skip's words are what CTest looks for; the failure says it differently, so that it stays a failure.
#define VELARO_SKIP_WITHOUT(what)                                                                                      \
    do {                                                                                                               \
        if (qEnvironmentVariableIsSet("VELARO_TEST_EVERYTHING"))                                                       \
            QFAIL(qPrintable(QStringLiteral("required but missing: ") + (what)));                                      \
        QSKIP(qPrintable(QStringLiteral("environment lacks: ") + (what)));                                             \
    } while (false)
