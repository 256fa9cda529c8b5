// The names of a day's invoice and credit-note page files: each input line is
// a file name. Every name is split as the day's documents are listed; the
// names a folder can hold become (empty) files of a day folder, which is
// then listed per kind, its report sections made and each listed document's
// pages looked up.
#include "FuzzSupport.h"

#include "invoices/PageFiles.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>

namespace {

// A name a folder can hold as a file of its own.
bool fileNameOnly(const QString& name) {
    return !name.isEmpty() && name.size() <= 200 && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    const QString folder = FuzzFolder() + QStringLiteral("/2026_fat/20261210");
    QDir().mkpath(folder);
    const QStringList names =
        plat::DecodeLines(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& name : names) {
        const PageFileName n = ParsePageFileName(name);
        // A valid name is the seven fields it was split into, joined again.
        if (n.valid)
            FuzzRequire(
                QStringList({n.Code, n.Kind, n.Number, n.Day, n.Agent, n.Amount, n.PageField})
                            .join(QLatin1Char('_')) +
                        name.right(4) ==
                    name,
                "split into other fields", name);
        // A name the file system refuses (too long once encoded) is left out.
        QFile file(folder + QLatin1Char('/') + name);
        if (fileNameOnly(name) && file.open(QIODevice::WriteOnly)) file.close();
    }
    for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")}) {
        const QList<ListedDocument> docs = ListDocumentPageFiles(folder, kind);
        const QStringList report =
            IssuedDocumentsReportSection(kind, docs, QStringLiteral("10/12/2026"), QString());
        FuzzRequire(report.size() == docs.size() + 5, "report of another length", kind);
        for (const ListedDocument& d : docs) {
            FuzzRequire(ParsePageFileName(d.FileName).valid, "listed but not valid", d.FileName);
            const QString first = folder + QLatin1Char('/') + d.FileName;
            FuzzRequire(DocumentPageFiles(first).contains(first), "first page not among the pages",
                        d.FileName);
        }
    }
    return 0;
}
