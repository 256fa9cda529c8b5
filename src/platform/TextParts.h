#pragma once
// Parts of a text that share its storage. A part is an ordinary QString (it
// compares, copies and changes as any other) that costs no allocation of its
// own: it points into the text's storage and holds a reference to it. The
// first change of a part gives that part storage of its own (Qt's copy on
// write), so the text and every other part stay as they were.
//
// The text's storage stays allocated while any part of it lives, so readers
// cut parts from blocks of a few thousand characters (see plat::ReadLines),
// never from a whole large file. A part is not followed by a '\0' in
// storage (as Qt's own raw-data strings are not): use its size.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace plat {

class TextParts {
public:
    explicit TextParts(const QString& whole) : whole_(whole) {
        // Text without shared storage of its own (empty, or raw data) gives
        // copies.
        d_ = whole_.data_ptr().d_ptr();
    }
    ~TextParts() {
        // Give back the references taken ahead and not used; the copy held
        // here keeps the count above zero.
        if (reserved_) d_->ref_.fetchAndSubRelaxed(reserved_);
    }
    TextParts(const TextParts&) = delete;
    TextParts& operator=(const TextParts&) = delete;

    // `part` must be a view into the text given to the constructor.
    QString part(QStringView part) {
        if (part.isEmpty()) return QString();
        if (!d_) return part.toString();
        if (!reserved_) {
            // References are taken in batches: one atomic operation for many
            // parts.
            d_->ref_.fetchAndAddRelaxed(kBatch);
            reserved_ = kBatch;
        }
        --reserved_;
        auto* data = const_cast<char16_t*>(part.utf16());
        return QString(QString::DataPointer(d_, data, part.size()));
    }

private:
    static constexpr int kBatch = 256;
    QString whole_;
    QTypedArrayData<char16_t>* d_ = nullptr;
    int reserved_ = 0;
};

// Empties a list of texts. The texts of a row read from a file are parts of
// one storage: the references they hold on it are given back in one atomic
// step rather than one by one (a day's grouping drops tens of thousands of
// rows of thirty-five fields). A text of other storage is let go as usual.
inline void ReleaseParts(QStringList& texts) {
    if (texts.isDetached()) {
        QTypedArrayData<char16_t>* shared = nullptr;
        int given = 0;
        for (QString& text : texts) {
            QString::DataPointer& p = text.data_ptr();
            if (!p.d_ptr()) continue;
            if (!shared) {
                // This text keeps its reference until the list goes, so the
                // count given back never reaches zero here.
                shared = p.d_ptr();
                continue;
            }
            if (p.d_ptr() != shared) continue;
            p.d = nullptr;
            p.ptr = nullptr;
            p.size = 0;
            ++given;
        }
        if (given) shared->ref_.fetchAndSubOrdered(given);
    }
    texts = QStringList();
}

} // namespace plat
