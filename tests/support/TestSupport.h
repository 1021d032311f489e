#pragma once
// Shared by every test: the prompt script of the running test (fresh per test;
// an unexpected prompt fails the test, and so do answers left unused) and a
// temporary folder that lives as long as the test.

#include "platform/ui/Prompt.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

// The running test's prompt script.
ui::PromptScript& prompts();

// Puts back, after each test, the shared hooks and settings of the layers the
// test links: each support library defines it (PlatformHooks.cpp for the
// platform's tests, ProgramHooks.cpp for the program's).
void resetSharedHooks();

// Base fixture: fails a test that left scripted answers unused.
class Test : public ::testing::Test {
protected:
    void TearDown() override;
};

// A fresh folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace testsupport
