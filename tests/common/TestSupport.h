#pragma once
// Shared test support: a temporary program folder and byte-level file helpers.
// The test main (TestMain.cpp) runs every test with the program state reset,
// message boxes scripted (plat::DialogScript) and the decimal character ",".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>

// A fresh program folder for one test: VELMORINA_DIR points at it while the
// object lives.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    // Writes raw bytes (creating folders on the way) / reads them back.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Copies every file under `from` to the same place under `to` (a program
// folder made from the demo folder); a file that cannot be copied fails the
// running test.
void CopyFolder(const QString& from, const QString& to);

// CP1252 bytes of a Latin-1/Windows-1252 text written in a test ("è" etc.).
QByteArray Cp1252(const QString& text);

// Runs a poppler tool (pdftotext, pdfinfo) and gives its standard output; a
// failing or missing tool fails the running test and gives an empty text.
QString poppler(const QString& tool, const QStringList& args);

// A print and the document name it must give its document.
struct NamedPrint {
    std::function<void()> print;
    QString name;
};
// Runs each print on the recording printer (plat::UseRecordingPrinter) and
// expects one document of the name given.
void ExpectEachPrintNamed(std::initializer_list<NamedPrint> prints);

// A key typed as the user types it: pressed and released on the widget that
// has the focus (a test of a real box shown through plat::DialogScript::look
// answers it so). A missing focus fails the running test.
void TypeKeyToFocus(int key, const QString& text = QString());

// Runs `run` as a kill would stop it at save or print step `step` (0-based,
// counted by plat::AtomicBatch::Step): the step throws. True when the run
// was stopped there; the step hook is cleared either way.
bool KilledAtStep(int step, const std::function<void()>& run);

// The last numbers named by the questions before numbering at or below the
// last number issued ("... non supera l'ultimo numero emesso (40) ..."),
// among the messages shown since the dialog script was last cleared, in the
// order asked.
QList<qint32> AtOrBelowQuestionsAsked();

// Runs `ask` twice, the question answered Cancel and then OK: each time it
// must ask exactly one question, Cancel its default button, whose text holds
// every text of `shown` and none of `notShown`, and give true only with OK.
// `afterEach` checks more after each run.
void ExpectOneQuestionCancelFirst(const std::function<bool()>& ask, const QStringList& shown,
                                  const QStringList& notShown = {},
                                  const std::function<void()>& afterEach = {});
