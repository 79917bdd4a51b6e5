/*
 * Tests that opening documents or addresses and playing sounds go through swappable back ends.
 * Each test installs a recording back end with SetShellBackend or SetSoundBackend, checks what it
 * received, then puts the previous one back and checks that the recorder is returned. ShellOpen
 * must turn paths, relative ones taken against the current folder, into percent-encoded file URLs,
 * and pass addresses that have a scheme through unchanged. The last test runs the default sound
 * back end against a script placed first on PATH and waits on the event loop for it to run.
 */
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "util/file_io.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace plat;

namespace {

TEST(ShellOpen, HandsDocumentsAndAddressesToTheBackEndAsUrls) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    ASSERT_EQ(::mkdir(JoinPath(root, "Docs").c_str(), 0755), 0);
    WriteTextFileAtomic(JoinPath(root, "Docs/Reference Manual.PDF"), "%PDF\n");
    const std::string previousDir = CurrentDir();
    // Relative targets below resolve against this folder.
    ASSERT_TRUE(ChangeCurrentDir(root));

    RecordingShellBackend recorder;
    ShellBackend* previous = SetShellBackend(&recorder);
    struct Case {
        std::string target;
        bool opened;
        std::string url;  // empty: nothing handed on
    };
    const Case cases[] = {
        {"https://www.rudevi.org/doc/Manual.pdf", true, "https://www.rudevi.org/doc/Manual.pdf"},
        {"mailto:support@rudevi.org", true, "mailto:support@rudevi.org"},
        {JoinPath(root, "Docs/Reference Manual.PDF"), true, "file://" + root + "/Docs/Reference%20Manual.PDF"},
        {"Docs\\Reference Manual.PDF", true, "file://" + root + "/Docs/Reference%20Manual.PDF"},
        {"Docs/reference manual.pdf", true, "file://" + root + "/Docs/Reference%20Manual.PDF"},
        {"Docs/Missing Manual.pdf", false, ""},
        {"", false, ""},
    };
    // A missing file and an empty target hand nothing on and return false.
    for (const Case& c : cases) {
        recorder.opened.clear();
        EXPECT_EQ(ShellOpen(c.target), c.opened) << c.target;
        EXPECT_EQ(recorder.opened, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url})
            << c.target;
    }
    // A failure reported by the back end itself makes ShellOpen return false.
    recorder.result = false;
    EXPECT_FALSE(ShellOpen("https://www.rudevi.org/"));

    // SetShellBackend returns the back end it replaces, which must be the recorder.
    EXPECT_EQ(SetShellBackend(previous), &recorder);
    ChangeCurrentDir(previousDir);
}

TEST(PlaySound, GoesToTheBackEnd) {
    RecordingSoundBackend recorder;
    SoundBackend* previous = SetSoundBackend(&recorder);
    PlaySoundAsync("Amp.WAV");
    PlaySoundAsync("/tmp/Other Sound.wav");
    EXPECT_EQ(recorder.played, (std::vector<std::string>{"Amp.WAV", "/tmp/Other Sound.wav"}));
    EXPECT_EQ(SetSoundBackend(previous), &recorder);
    // Once restored, the current back end is no longer the recorder.
    EXPECT_NE(&Sound(), &recorder);
}

TEST(PlaySound, DefaultBackEndRunsThePlayerFoundOnThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string bin = dir.path().toStdString();
    const std::string log = JoinPath(bin, "played.txt");
    // A stand-in player that notes its arguments.
    WriteTextFileAtomic(JoinPath(bin, "aplay"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n");
    ASSERT_EQ(::chmod(JoinPath(bin, "aplay").c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    PlaySoundAsync("Sound Of Amp.WAV");  // returns at once, the player runs on its own
    ::setenv("PATH", oldPath.c_str(), 1);

    QElapsedTimer clock;
    clock.start();
    while (!FileExists(log) && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (RunningProcessCount() > 0 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The player gets -q first, then the sound name as one argument despite its blanks.
    EXPECT_EQ(ReadTextLines(log), (std::vector<std::string>{"-q", "Sound Of Amp.WAV"}));

    // With no player on the path nothing is started.
    ::setenv("PATH", JoinPath(bin, "empty").c_str(), 1);
    const int before = RunningProcessCount();
    PlaySoundAsync("Sound Of Amp.WAV");
    EXPECT_EQ(RunningProcessCount(), before);
    ::setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
