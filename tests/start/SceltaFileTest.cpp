// The file chooser SceltaFile: the name rules, the opening (answer emptied,
// start folder, proposed name, caption), the file list filtered by the typed
// name, the folder and drive lists, and how "Applica", "Chiudi" and the frame
// answer.

#include "TestSupport.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "start/Choosers.h"
#include "start/SceltaFile.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::DialogScript;

// Each pair runs through the name rule without a window. A name ending in exactly ".txt" or ".xls"
// stays as typed; the others get ".xls" appended, so "resa.csv" gives "resa.csv.xls" and the
// capitals in "A.TXT" give "A.TXT.xls". Blanks round a name are kept, " dati " becoming " dati
// .xls", but a name of blanks alone gives an empty result, which stands for no name.
TEST(FileChooserNames, ExtensionAndDefaultRules) {
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {"dati", "dati.xls"},
        {"a.txt", "a.txt"},
        {"a.xls", "a.xls"},
        {"A.TXT", "A.TXT.xls"},
        {"resa.csv", "resa.csv.xls"},
        {" dati ", " dati .xls"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChosenResultFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result))
            << c.typed;
    // The proposal replaces just a blank name; "kg.xls" passes through unchanged.
    EXPECT_EQ(ProposedResultFileName(QString()), QStringLiteral("dammi_un_nome.txt"));
    EXPECT_EQ(ProposedResultFileName(QStringLiteral("  ")), QStringLiteral("dammi_un_nome.txt"));
    EXPECT_EQ(ProposedResultFileName(QStringLiteral("kg.xls")), QStringLiteral("kg.xls"));
    EXPECT_TRUE(HasWildcard(QStringLiteral("*.txt")));
    EXPECT_TRUE(HasWildcard(QStringLiteral("a?.xls")));
    EXPECT_FALSE(HasWildcard(QStringLiteral("a.xls")));
}

class FileChooserTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for every test, so each one works in its own folder and sees
    // no files from another.
    TempAppFolder app;
    QString stats;

    // The tests rely on exactly these contents: three files, one with its extension in capitals,
    // and one sub-folder that comes last in the folder list. Another file here changes the count
    // of three that the "*" pattern must give.
    void SetUp() override {
        Paths().AppFolder = app.path();
        stats = app.file(QStringLiteral("Statistiche"));
        app.write(QStringLiteral("Statistiche/kg_2026.xls"), QByteArray("x"));
        app.write(QStringLiteral("Statistiche/clienti.txt"), QByteArray("x"));
        app.write(QStringLiteral("Statistiche/Fornitori.TXT"), QByteArray("x"));
        QDir().mkpath(app.file(QStringLiteral("Statistiche/2025")));
    }

    // The volume source outlives a test, so it is emptied here; otherwise the next chooser would
    // be offered drives whose temporary folder is already gone.
    void TearDown() override { plat::SetVolumeSource({}); }

    // Opens the chooser; `inside` works it.
    bool open(std::function<void(SceltaFile&)> inside) {
        // The script has to be queued before ChooseResultFile, which returns only after the window
        // has been worked. The ASSERT inside leaves just the lambda, so if another window comes up
        // `inside` is skipped and the test is marked as failed.
        DialogScript::modal([inside](QWidget* w) {
            auto* chooser = qobject_cast<SceltaFile*>(w);
            ASSERT_NE(chooser, nullptr);
            inside(*chooser);
        });
        return ChooseResultFile();
    }

    // The names come back in list order, so comparing with them checks the sorting as well as the
    // filter.
    static QStringList files(const SceltaFile& f) {
        QStringList out;
        for (int i = 0; i < f.File1->count(); ++i)
            out.append(f.File1->item(i)->text());
        return out;
    }
};

TEST_F(FileChooserTest, OpensOnTheRequestWithTheAnswerEmptied) {
    // A leftover answer is planted first, so that finding it empty inside the window shows that
    // opening clears it, before any button is used.
    Modes().ResultFilePath = QStringLiteral("/vecchia/scelta.xls");
    Modes().ResultFileName = QStringLiteral("kg_2026.xls");
    Choosers().FileChooserFolder = stats;
    Choosers().FileChooserCaption = QStringLiteral("Esporta Dati");
    const bool chosen = open([&](SceltaFile& f) {
        EXPECT_TRUE(Modes().ResultFilePath.isEmpty());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Esporta Dati"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Nome del file"));
        EXPECT_EQ(f.Command1->text(), QStringLiteral("Applica"));
        EXPECT_EQ(f.Command2->text(), QStringLiteral("Chiudi"));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("kg_2026.xls"));
        EXPECT_EQ(f.Dir1Path(), QDir::cleanPath(stats));
        EXPECT_EQ(f.File1Path(), f.Dir1Path());
        // Only the file of the proposed name is listed.
        EXPECT_EQ(files(f), QStringList{QStringLiteral("kg_2026.xls")});
        // The folder list: its parents, the folder itself (current), the
        // sub-folder below it.
        ASSERT_GE(f.Dir1->count(), 2);
        // The full path of an entry is in its UserRole data; its visible text is only the folder's
        // name, compared trimmed below.
        EXPECT_EQ(f.Dir1->item(f.Dir1->currentRow())->data(Qt::UserRole).toString(),
                  QDir::cleanPath(stats));
        EXPECT_EQ(f.Dir1->item(f.Dir1->count() - 1)->text().trimmed(), QStringLiteral("2025"));
        f.Command2->click();
    });
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(Modes().ResultFilePath.isEmpty());
}

TEST_F(FileChooserTest, ABlankRequestProposesADefaultNameInTheProgramFolder) {
    // Neither a folder nor a caption is requested here, so the chooser falls back to the program
    // folder and an empty title.
    Modes().ResultFileName = QStringLiteral("  ");
    EXPECT_TRUE(open([&](SceltaFile& f) {
        EXPECT_EQ(f.Text1->text(), QStringLiteral("dammi_un_nome.txt"));
        EXPECT_EQ(f.Dir1Path(), QDir::cleanPath(app.path()));
        EXPECT_TRUE(f.windowTitle().isEmpty());
        f.Command1->click();
    }));
    // The request itself is updated too: the name used replaces the blank one, and the folder is
    // filled in although the test never set it.
    EXPECT_EQ(Modes().ResultFileName, QStringLiteral("dammi_un_nome.txt"));
    EXPECT_EQ(Choosers().FileChooserFolder, app.path());
    EXPECT_EQ(Modes().ResultFilePath,
              JoinPath(QDir::cleanPath(app.path()), QStringLiteral("dammi_un_nome.txt")));
}

TEST_F(FileChooserTest, ApplicaReturnsTheFolderAndTheName) {
    Choosers().FileChooserFolder = stats;
    // The window must apply the same rules as ChosenResultFileName, so "Resa.TXT" comes back as
    // "Resa.TXT.xls". The chooser is opened afresh for each name.
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"dati", "dati.xls"}, {"a.txt", "a.txt"}, {"Resa.TXT", "Resa.TXT.xls"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(open([&](SceltaFile& f) {
            f.Text1->setText(QString::fromUtf8(c.typed));
            f.Command1->click();
        }));
        EXPECT_EQ(Modes().ResultFilePath,
                  JoinPath(QDir::cleanPath(stats), QString::fromUtf8(c.name)));
    }
}

TEST_F(FileChooserTest, WildcardsFilterTheListButNameNoFile) {
    Choosers().FileChooserFolder = stats;
    EXPECT_FALSE(open([&](SceltaFile& f) {
        // Typing alone changes the pattern, with no button pressed. The match ignores case, unlike
        // the extension rule: "*.txt" also finds "Fornitori.TXT", and sorting puts it after
        // "clienti.txt".
        f.Text1->setText(QStringLiteral("*.txt"));
        EXPECT_EQ(f.File1Pattern(), QStringLiteral("*.txt"));
        EXPECT_EQ(files(f),
                  (QStringList{QStringLiteral("clienti.txt"), QStringLiteral("Fornitori.TXT")}));
        f.Command1->click(); // refused: no answer, the window stays open
        EXPECT_TRUE(Modes().ResultFilePath.isEmpty());
        f.Text1->setText(QStringLiteral("   "));
        f.Command1->click(); // a blank name does nothing
        f.close();           // the frame: as "Chiudi"
    }));
    EXPECT_TRUE(Modes().ResultFilePath.isEmpty());
    // "Applica" was clicked twice but only the wildcard produced a message; the blank name was
    // passed over in silence.
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        QString::fromUtf8("Il nome del file non può contenere * o ?")));
}

TEST_F(FileChooserTest, ADoubleClickedFileIsChosen) {
    Choosers().FileChooserFolder = stats;
    EXPECT_TRUE(open([&](SceltaFile& f) {
        // The list follows the name box, so the pattern is widened first to bring "clienti.txt"
        // into view. The three entries are files; the sub-folder "2025" is not among them.
        f.Text1->setText(QStringLiteral("*"));
        EXPECT_EQ(files(f).size(), 3);
        // No button is clicked afterwards: the double click must set the answer and close the
        // window by itself.
        f.File1_DblClick(QStringLiteral("clienti.txt"));
    }));
    EXPECT_EQ(Modes().ResultFilePath,
              JoinPath(QDir::cleanPath(stats), QStringLiteral("clienti.txt")));
}

TEST_F(FileChooserTest, FolderAndDriveListsMoveTheFileList) {
    QTemporaryDir stick;
    app.write(QStringLiteral("Statistiche/2025/vecchio.xls"), QByteArray("x"));
    const QString root = stick.path();
    // This path is never created, so the drive that points to it cannot be read.
    const QString missing = stick.path() + QStringLiteral("/tolta");
    // The paths are captured by value because the source is still installed when the test's locals
    // are gone; TearDown removes it later.
    plat::SetVolumeSource([root, missing] {
        return QList<plat::Volume>{{QStringLiteral("CHIAVETTA"), root},
                                   {QStringLiteral("VUOTA"), missing}};
    });
    QFile out(root + QStringLiteral("/sulla_chiavetta.xls"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    Choosers().FileChooserFolder = stats;
    // A requested name with a wildcard becomes the pattern, and it keeps filtering each folder
    // visited below.
    Modes().ResultFileName = QStringLiteral("*.xls");
    EXPECT_TRUE(open([&](SceltaFile& f) {
        // Into the sub-folder by its entry in the folder list.
        QListWidgetItem* sub = f.Dir1->item(f.Dir1->count() - 1);
        emit f.Dir1->itemActivated(sub);
        EXPECT_EQ(f.Dir1Path(), QDir::cleanPath(stats + QStringLiteral("/2025")));
        EXPECT_EQ(files(f), QStringList{QStringLiteral("vecchio.xls")});

        // A drive that cannot be read leaves the lists where they were.
        const int before = f.Drive1->currentIndex();
        // Drives are found by the path in their item data. Choosing the unreadable one must put
        // the index back as well as leave the folder alone.
        f.Drive1->setCurrentIndex(f.Drive1->findData(missing));
        EXPECT_EQ(f.Drive1->currentIndex(), before);
        EXPECT_EQ(f.Dir1Path(), QDir::cleanPath(stats + QStringLiteral("/2025")));

        // The stick: its root and its files.
        f.Drive1->setCurrentIndex(f.Drive1->findData(root));
        EXPECT_EQ(f.Dir1Path(), QDir::cleanPath(root));
        EXPECT_EQ(files(f), QStringList{QStringLiteral("sulla_chiavetta.xls")});
        // The answer is built from the folder now shown, the root of the stick, and not from the
        // start folder.
        f.Text1->setText(QStringLiteral("resa"));
        f.Command1->click();
    }));
    EXPECT_EQ(Modes().ResultFilePath, JoinPath(QDir::cleanPath(root), QStringLiteral("resa.xls")));
}

} // namespace
