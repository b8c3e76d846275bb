// Runs a window test suite inside a QApplication (offscreen under CTest), its windows
// enlarged for the application's font as the program's start-up does.
#include "ui/shell/displayScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include <cstdio>

int main(int argc, char** argv) {
    // Listing the tests at build time runs without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests' own font configuration (tests/support/fonts.conf.in): the design face
    // as sans-serif whatever the machine prefers.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) qputenv("FONTCONFIG_FILE", QV_TEST_FONTCONFIG_FILE);
    QApplication application(argc, argv);
    // A run may stand for a desktop of another face: QV_TEST_FONT="Cantarell,11".
    // The face must be installed: a run in a stand-in would pass without measuring it.
    if (const QString face = qEnvironmentVariable("QV_TEST_FONT"); !face.isEmpty()) {
        QFont font;
        if (!font.fromString(face) || QFontInfo(font).family() != font.family()) {
            std::fprintf(stderr, "QV_TEST_FONT: the face \"%s\" is not installed\n", qPrintable(face));
            return 1;
        }
        QApplication::setFont(font);
    }
    qv::ui::takeDisplayScale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
