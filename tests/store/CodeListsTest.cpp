#include "RegistryTestSupport.h"

#include "platform/Paths.h"
#include "store/CodeLists.h"
#include "store/Origins.h"
#include "store/RegistryFiles.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

namespace {

struct ListCase {
    int kind;
    const char* file;
    void (*load)();
    QStringList DataTables::*array;
    int count;
    const char* first;
    const char* last;
    bool lastSelected;
    const char* sha1; // of the written file
};

const ListCase kLists[] = {
    {1, "_2020_MetodoPesca.txt", LoadFishingGearList, &DataTables::FishingGears, 11,
     "AEP Ami e palangari", "XXX con teletrasporto", true,
     "2418119268dea4d56280bef12bfa405b5f539147"},
    {2, "_2020_Pezzatura.txt", LoadSizeList, &DataTables::Sizes, 18, "GRA Grande",
     "XXX personalizzata3", false, "2935e3df53e204a731bf5fbfba7729c945236dc2"},
    {3, "_2020_StatoFisico.txt", LoadPhysicalStateList, &DataTables::PhysicalStates, 8, "ALI Vivo",
     "SAL Salato", true, "18684a30584c54e4d5b3325ac81381fd64a74618"},
    {4, "_2020_Lavorazione.txt", LoadProcessingList, &DataTables::Processings, 27, "XXX .",
     "TRA Trasformato", true, "31a60081bee194974530559afc577222370e9ff1"},
    {5, "_2020_Presentazione.txt", LoadPresentationList, &DataTables::Presentations, 49,
     "OTH Altro", "OTH Hamburger", true, "5f0716c7a3d9ce344c9b1554b90d34e91fb25e95"},
    {6, "_2020_Barca.txt", LoadBoatList, &DataTables::Boats, 4, ".", ", Barca 3", false,
     "ba068775af0734b0c2d6733da72c3564adf9771a"},
    {7, "_2020_Allergeni.txt", LoadAllergenList, &DataTables::Allergens, 5, "-",
     "XXX Pesce - Molluschi - Crostacei", true, "05feeb9d3185362c162435f274daaf07b492e4d9"},
};

class CodeListsTest : public RegistryTest {};

} // namespace

TEST_F(CodeListsTest, MissingFileIsWrittenWithTheBuiltInLinesAndLoaded) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(app.exists(c.file));
        c.load();
        const QByteArray bytes = app.read(c.file);
        EXPECT_EQ(sha1(bytes), c.sha1);
        EXPECT_EQ(bytes.count("\r\n"), c.count);
        EXPECT_TRUE(bytes.startsWith(QByteArray(c.first) + "\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n" + QByteArray(c.last) + "\r\n"));

        const QStringList& array = Data().*c.array;
        EXPECT_EQ(array.size(), c.count);
        EXPECT_EQ(array.value(0), c.first);
        EXPECT_EQ(array.value(c.count - 1), c.last);
        EXPECT_EQ(Sinks().codeList->items(), array);
        EXPECT_EQ(Sinks().codeList->selected(), c.lastSelected ? c.count - 1 : -1);
        EXPECT_EQ(DefaultCodeList(c.kind), array);
        EXPECT_EQ(crlf(array), bytes);
    }
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
}

TEST_F(CodeListsTest, BuiltInListsWrittenTogetherAreTheFilesEachLoaderWrites) {
    // An existing file, even an empty one, is never replaced.
    app.write("_2020_Barca.txt", "");
    // One that cannot be written is told, once, and its built-in lines serve.
    Paths().AllergensFilePath = unwritablePath();
    const QStringList written = WriteMissingBuiltInLists();
    // What is written, and only that, is said (the zone list is told apart by it).
    QStringList made;
    for (const QString& path : written)
        made.append(QFileInfo(path).fileName());
    made.sort();
    EXPECT_EQ(made,
              (QStringList{"_2020_Lavorazione.txt", "_2020_MetodoPesca.txt", "_2020_Pezzatura.txt",
                           "_2020_Presentazione.txt", "_2020_Proveni.txt", "_2020_StatoFisico.txt",
                           "_2020_Zona.txt", "file.txt"}));
    // The loaders take the lines in memory, as they would read the files.
    for (const ListCase& c : kLists)
        c.load();
    LoadOriginList();
    plat::WaitForFoldersSettled();
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.file);
        if (c.kind == 6) {
            EXPECT_EQ(app.read(c.file), QByteArray());
        } else if (c.kind != 7) {
            EXPECT_EQ(sha1(app.read(c.file)), c.sha1);
        }
    }
    EXPECT_EQ(sha1(app.read("_2020_Proveni.txt")), "b3da11686ebc97dfa26bcb27a2c17cc0037f1480");
    // The file the zone list's loader writes (ZonesTest).
    EXPECT_EQ(sha1(app.read("_2020_Zona.txt")), "e2a8ffd872fd5164d564788ddea7c47a3550bffd");
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files | QDir::Hidden).size(), 8);
    EXPECT_EQ(Data().Allergens, DefaultCodeList(7));
    EXPECT_EQ(Data().Boats, QStringList());

    // Each list taken from memory is the one its loader reads from the file.
    std::vector<QStringList> taken;
    for (const ListCase& c : kLists)
        taken.push_back(Data().*c.array);
    const QStringList origins = Data().Origins;
    for (size_t i = 0; i < std::size(kLists); ++i) {
        SCOPED_TRACE(kLists[i].file);
        if (kLists[i].kind == 7) continue;
        kLists[i].load();
        EXPECT_EQ(Data().*kLists[i].array, taken[i]);
    }
    LoadOriginList();
    EXPECT_EQ(Data().Origins, origins);
    EXPECT_TRUE(plat::DialogScript::log().isEmpty()) << "not told before the main thread is free";

    // The one not written is told on the main thread, with the registry
    // writes' own warning; the loader did not write it again.
    QCoreApplication::processEvents();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages().first().startsWith(
        QStringLiteral("ERRORE: il file non è stato scritto:\r\n") + unwritablePath()));
}

// Until the lists written behind are on the disk, whatever looks at, reads,
// writes or removes one of them waits for them: it finds the built-in list,
// and what it writes or removes is not undone by the write behind.
TEST_F(CodeListsTest, ListsWrittenBehindAreWaitedForByWhateverTouchesThemNext) {
    const QString path = Paths().SizesFilePath;
    const struct {
        const char* what;
        std::function<void()> touch;
        std::optional<QByteArray> after; // the file at the end; nullopt: missing
    } cases[] = {
        {"looked at", [&] { EXPECT_TRUE(plat::FileExists(path)); }, crlf(DefaultCodeList(2))},
        {"read",
         [&] {
             QStringList lines;
             EXPECT_TRUE(ReadRegistryLines(path, &lines));
             EXPECT_EQ(lines, DefaultCodeList(2));
         },
         crlf(DefaultCodeList(2))},
        {"written", [&] { EXPECT_TRUE(WriteRegistryFile(path, {"GRA Mia"})); },
         QByteArray("GRA Mia\r\n")},
        {"removed", [&] { EXPECT_TRUE(plat::RemoveFiles({path})); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(app.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(app.file(name));
        {
            plat::HoldFolderSyncs hold; // the write behind waits for whoever needs it
            ASSERT_TRUE(WriteMissingBuiltInLists().contains(path));
            ASSERT_FALSE(app.exists("_2020_Pezzatura.txt")) << "written before it is needed";
            c.touch();
        }
        plat::WaitForFoldersSettled();
        EXPECT_EQ(app.exists("_2020_Pezzatura.txt"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(app.read("_2020_Pezzatura.txt"), *c.after);
        }
        EXPECT_EQ(sha1(app.read("_2020_MetodoPesca.txt")), kLists[0].sha1);
    }
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
}

// A list the disk refuses at any step of its write is left missing, never in
// part (nor a temporary beside it), told once on the main thread, and
// written again by the next load; the other lists are whole.
TEST_F(CodeListsTest, AListTheDiskRefusesIsLeftMissingToldAndWrittenAgain) {
    for (const plat::WriteStage stage :
         {plat::WriteStage::Open, plat::WriteStage::Write, plat::WriteStage::Flush,
          plat::WriteStage::Commit, plat::WriteStage::Rename}) {
        SCOPED_TRACE(int(stage));
        for (const QString& name : QDir(app.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(app.file(name));
        plat::DialogScript::clear();
        {
            plat::WriteFault fault(stage, QStringLiteral("_2020_Pezzatura.txt"));
            WriteMissingBuiltInLists();
            LoadSizeList();
            EXPECT_EQ(Data().Sizes, DefaultCodeList(2));
            plat::WaitForFoldersSettled();
            EXPECT_EQ(fault.failures(), 1);
        }
        EXPECT_FALSE(app.exists("_2020_Pezzatura.txt"));
        EXPECT_EQ(QDir(app.path()).entryList(QDir::Files | QDir::Hidden).size(), 8)
            << QDir(app.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
        EXPECT_EQ(sha1(app.read("_2020_MetodoPesca.txt")), kLists[0].sha1);
        EXPECT_TRUE(plat::DialogScript::log().isEmpty());
        QCoreApplication::processEvents();
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        EXPECT_TRUE(plat::DialogScript::messages().first().startsWith(
            QStringLiteral("ERRORE: il file non è stato scritto:\r\n") + Paths().SizesFilePath));
        QCoreApplication::processEvents();
        EXPECT_EQ(plat::DialogScript::messages().size(), 1) << "told once";

        LoadSizeList();
        EXPECT_EQ(sha1(app.read("_2020_Pezzatura.txt")), kLists[1].sha1);
        EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    }
}

TEST_F(CodeListsTest, BuiltInLinesKeepTheirBlanksAndOddForms) {
    LoadFishingGearList();
    EXPECT_EQ(Data().FishingGears.value(7), "XXX   ");
    EXPECT_TRUE(
        app.read("_2020_MetodoPesca.txt").contains("\r\nXXX   \r\nXXX raccolta a mano\r\n"));
    LoadSizeList();
    EXPECT_EQ(Data().Sizes.value(14), "XXX    ");
    EXPECT_EQ(Data().Sizes.value(3), "A01 (0,2-0,3kg)");
    LoadProcessingList();
    EXPECT_EQ(Data().Processings.value(9), "CAR Carpaccio"); // line 10 of the three-column table
    EXPECT_EQ(Data().Processings.value(18), "MEZ Mezzoguscio");
    LoadPresentationList();
    EXPECT_EQ(Data().Presentations.value(13), "GUT eviscerato");
    EXPECT_EQ(Data().Presentations.value(25), "SUR Surimi");
    LoadBoatList();
    EXPECT_EQ(Data().Boats, (QStringList{".", ", Barca 1", ", Barca 2", ", Barca 3"}));
    LoadAllergenList();
    EXPECT_EQ(Data().Allergens,
              (QStringList{"-", "XXX Assenti", "XXX Presenti", "XXX PESCE - MOLLUSCHI - CROSTACEI",
                           "XXX Pesce - Molluschi - Crostacei"}));
}

TEST_F(CodeListsTest, ExistingFilesLoadAsTheyAre) {
    struct Case {
        QByteArray file;
        QStringList items;
    } cases[] = {
        {"", {}},                       // empty: no defaults written
        {"A\r\n\r\nB", {"A", "", "B"}}, // empty item; last line without line end
        {"  lead\tTAB  \r\nno-code\rLONGCODE x\r\n", {"  lead\tTAB  ", "no-code", "LONGCODE x"}},
        {"a\nb\r\n", {"a", "b"}}, // a lone LF ends a line too
    };
    for (const ListCase& l : kLists) {
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QString(l.file + QStringLiteral(": ") + QString::fromLatin1(c.file)).toStdString());
            app.write(l.file, c.file);
            l.load();
            EXPECT_EQ(Data().*l.array, c.items);
            EXPECT_EQ(Sinks().codeList->items(), c.items);
            EXPECT_EQ(app.read(l.file), c.file); // never rewritten by the loader
        }
    }
}

TEST_F(CodeListsTest, LoadingTwiceGivesTheSameListAndArray) {
    LoadPresentationList();
    const QStringList once = Data().Presentations;
    Sinks().codeList->append("left over");
    LoadPresentationList();
    EXPECT_EQ(Data().Presentations, once);
    EXPECT_EQ(Sinks().codeList->items(), once);
}

TEST_F(CodeListsTest, LoaderHidesThePicker) {
    LoadBoatList();
    EXPECT_EQ((windowCalls),
              (QList<QPair<StoreWindow, bool>>{{StoreWindow::CodeListPicker, false}}));
}

TEST_F(CodeListsTest, UnwritableFileIsReportedAndTheBuiltInLinesServe) {
    Paths().AllergensFilePath = unwritablePath();
    LoadAllergenList();
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(Data().Allergens, DefaultCodeList(7));
}

TEST_F(CodeListsTest, EditorRewriteReplacesLineBreaks) {
    ASSERT_TRUE(SaveCodeListFile(6, {".", ", Barca\r\nNuova", ""}));
    EXPECT_EQ(app.read("_2020_Barca.txt"), QByteArray(".\r\n, Barca  Nuova\r\n\r\n"));
    LoadBoatList();
    EXPECT_EQ(Data().Boats, (QStringList{".", ", Barca  Nuova", ""}));
    EXPECT_FALSE(SaveCodeListFile(8, {"x"}));
}
