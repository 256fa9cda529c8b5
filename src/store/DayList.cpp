#include "store/DayList.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"

#include <algorithm>
#include <cstring>

namespace {

// The title of a day-book field.
QString title(int field) {
    return Vals().DayBookFieldTitles.value(field - 1);
}

// The mask of a number pattern: minWhole zeros, ".", decimals zeros.
QString patternMask(int minWhole, int decimals) {
    QString mask = minWhole > 0 ? QString(minWhole, QLatin1Char('0')) : QStringLiteral("#");
    if (decimals > 0) mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return mask;
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Room for any plain number a pattern of at most kMaxPattern zeros on either
// side gives.
constexpr int kMaxPattern = 8;
constexpr int kNumberBuffer = 1 + kMaxPattern + 16 + 1 + kMaxPattern + 1;

// The common case of FormatNumberText: a plain number text (an optional
// minus sign, digits, optionally the system's decimal character and more
// digits) of at most 15 significant digits, which a double holds exactly
// enough for its 15-digit writing to be the text itself. Rounds on those
// digits as the number patterns do (half away from zero) and writes the
// result to `out`; returns its length, or -1 for any other text.
int formatPlainNumber(QStringView text, int minWhole, int decimals, char16_t* out) {
    if (minWhole < 0 || minWhole > kMaxPattern || decimals < 0 || decimals > kMaxPattern) return -1;
    const QChar decimal = plat::SystemDecimalChar();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool minus = n > 0 && text[0] == QLatin1Char('-');
    if (minus) ++i;
    const qsizetype wholeFrom = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const qsizetype wholeTo = i;
    if (wholeTo == wholeFrom) return -1;
    qsizetype fracFrom = i, fracTo = i;
    if (i < n) {
        if (text[i] != decimal) return -1;
        fracFrom = ++i;
        while (i < n && isDigit(text[i]))
            ++i;
        fracTo = i;
        if (i < n || fracTo == fracFrom) return -1;
    }
    // Significant digits: from the first non-zero digit on.
    qsizetype firstNonZero = wholeFrom;
    while (firstNonZero < wholeTo && text[firstNonZero] == QLatin1Char('0'))
        ++firstNonZero;
    qsizetype significant = (wholeTo - firstNonZero) + (fracTo - fracFrom);
    if (firstNonZero == wholeTo) {
        qsizetype f = fracFrom;
        while (f < fracTo && text[f] == QLatin1Char('0'))
            ++f;
        significant = fracTo - f;
    }
    if (significant > 15) return -1;

    // The digits kept, after a place for a carry: the whole part without
    // leading zeros and `decimals` decimals; the next decimal decides.
    const qsizetype wholeLen = wholeTo - firstNonZero;
    char16_t digits[1 + 16 + kMaxPattern];
    qsizetype len = 0;
    digits[len++] = u'0';
    for (qsizetype k = firstNonZero; k < wholeTo; ++k)
        digits[len++] = text[k].unicode();
    for (int k = 0; k < decimals; ++k) {
        const qsizetype at = fracFrom + k;
        digits[len++] = at < fracTo ? text[at].unicode() : u'0';
    }
    const qsizetype nextAt = fracFrom + decimals;
    if (nextAt < fracTo && text[nextAt] >= QLatin1Char('5')) {
        qsizetype k = len - 1;
        while (digits[k] == u'9')
            digits[k--] = u'0';
        ++digits[k]; // at worst the carry place
    }
    const qsizetype intFrom = digits[0] == u'0' ? 1 : 0;
    const qsizetype intTo = 1 + wholeLen;
    bool zero = true;
    for (qsizetype k = 0; k < len; ++k)
        if (digits[k] != u'0') zero = false;

    int o = 0;
    if (minus && !zero) out[o++] = u'-';
    for (qsizetype pad = minWhole - (intTo - intFrom); pad > 0; --pad)
        out[o++] = u'0';
    for (qsizetype k = intFrom; k < intTo; ++k)
        out[o++] = digits[k];
    if (decimals > 0) {
        out[o++] = decimal.unicode();
        for (qsizetype k = intTo; k < len; ++k)
            out[o++] = digits[k];
    }
    return o;
}

// A number field through its pattern, held without allocating in the
// common case.
class NumberText {
public:
    NumberText(QStringView text, int minWhole, int decimals) {
        len_ = formatPlainNumber(text, minWhole, decimals, buffer_);
        if (len_ < 0) {
            double v = 0;
            other_ = ReadSaleNumber(text, &v) ? plat::Format(v, patternMask(minWhole, decimals))
                                              : text.toString();
        }
    }
    QStringView view() const {
        return len_ >= 0 ? QStringView(buffer_, len_) : QStringView(other_);
    }

private:
    char16_t buffer_[kNumberBuffer];
    int len_ = -1;
    QString other_;
};

// Writes a line into a buffer sized beforehand.
class LineWriter {
public:
    explicit LineWriter(QChar* to) : p_(to) {}
    void put(QStringView text) {
        if (text.isEmpty()) return; // an empty view may have no data at all
        std::memcpy(static_cast<void*>(p_), text.data(), size_t(text.size()) * sizeof(QChar));
        p_ += text.size();
    }
    void blanks(qsizetype n) {
        for (; n > 0; --n)
            *p_++ = QLatin1Char(' ');
    }
    // The text followed by blanks, cut to exactly `width` characters.
    void filled(QStringView text, int width) {
        put(text.left(width));
        blanks(width - text.size());
    }
    QChar* at() const { return p_; }

private:
    QChar* p_;
};

// The decimals a plain number text holds after the system's decimal
// character (0 for any other text), at most as many as a pattern writes.
int storedDecimals(QStringView text) {
    const qsizetype at = text.indexOf(plat::SystemDecimalChar());
    if (at < 0) return 0;
    qsizetype n = 0;
    while (at + 1 + n < text.size() && isDigit(text[at + 1 + n]))
        ++n;
    return int(std::min<qsizetype>(n, kMaxPattern));
}

// The invoice mark of a credit note's invoice-number field: "NA" and the number in its
// digits (DayNumberText), "NA" alone as " NA  ".
QString invoiceMark(QStringView invoice) {
    const QString prefix = RowPrefixOf(IssuedKind::CreditNote);
    invoice = invoice.trimmed();
    if (invoice.size() <= prefix.size()) return QLatin1Char(' ') + prefix + QStringLiteral("  ");
    return prefix + plat::Format(plat::Val(invoice.mid(prefix.size()).toString()),
                                 RowDigitsMask(IssuedKind::CreditNote));
}

} // namespace

QString FormatNumberText(const QString& text, int minWhole, int decimals) {
    const NumberText n(text, minWhole, decimals);
    return n.view().toString();
}

QString FillTo(const QString& text, int width) {
    QString out(width, QLatin1Char(' '));
    LineWriter(out.data()).put(QStringView(text).left(width));
    return out;
}

QString CutTo(const QString& text, int width) {
    return text.left(width);
}

QString FormatDayBookRow(int row) {
    QString line;
    FormatDayBookRowInto(row, line);
    return line;
}

void FormatDayBookRowInto(int row, QString& line) {
    using namespace DayField;
    const TextTable& t = Data().DayBookTable;
    if (row < 1 || row > t.rowCount()) {
        line.clear();
        return;
    }
    const QStringList r = t.row(row).toList();
    auto f = [&r](int k) -> QStringView { return k - 1 < r.size() ? r.at(k - 1) : QStringView(); };
    const QStringView bar = Vals().ColumnBar;

    // The pieces that are not plain fields.
    // The weight as stored: two decimals at least, and every decimal it
    // has (a weight of 12,345 kg is not shown as 12,35).
    const NumberText weight(f(Weight), 2, std::max(2, storedDecimals(f(Weight))));
    const NumberText price(f(Price), 3, 2);
    const QStringView invoice = f(InvoiceNumber);
    const bool credit = StartsWithRowPrefix(IssuedKind::CreditNote, invoice);
    const QString creditMark = credit ? invoiceMark(invoice) : QString();
    const QStringView mark = credit ? QStringView(creditMark) : invoice;
    QStringView comment = f(InvoiceComment);
    while (!comment.isEmpty() && comment.front() == QLatin1Char(' '))
        comment = comment.mid(1);
    while (!comment.isEmpty() && comment.back() == QLatin1Char(' '))
        comment.chop(1);
    const int vatBlank = f(VatRate).size() == 1 ? 1 : 0;
    const qsizetype amount = vatBlank + f(VatRate).size() + 2 + weight.view().size() + 1 +
                             price.view().size() + 1 + f(Origin).left(6).size();

    const qsizetype size = f(RowNumber).size() + 20 + f(CustomerCode).size() + 1 + 20 + 15 +
                           f(CatchZone).left(7).size() + std::max<qsizetype>(amount, 19) +
                           f(TransportDocNumber).size() + mark.size() + 12 + f(FaoCode).size() +
                           5 * 4 + comment.size() + 1 + 9 * bar.size();
    line.resize(size);
    LineWriter w(line.data());
    w.put(f(RowNumber));
    w.put(bar);
    w.filled(f(Supplier), 20);
    w.put(bar);
    w.put(f(CustomerCode));
    w.blanks(1);
    w.filled(f(CustomerName), 20);
    w.put(bar);
    w.filled(f(Species), 15);
    w.put(bar);
    w.put(f(CatchZone).left(7));
    w.put(bar);
    // The amount block: filled to 19 characters when shorter, never cut.
    w.blanks(vatBlank);
    w.put(f(VatRate));
    w.put(u"% ");
    w.put(weight.view());
    w.blanks(1);
    w.put(price.view());
    w.blanks(1);
    w.put(f(Origin).left(6));
    w.blanks(19 - amount);
    w.put(bar);
    w.put(f(TransportDocNumber));
    w.put(bar);
    w.put(mark);
    w.put(bar);
    w.filled(f(Lot), 12);
    w.put(f(FaoCode));
    w.put(bar);
    for (int k : {FishingGear, Size, PhysicalState, Processing, Presentation}) {
        w.put(f(k).left(3));
        w.blanks(1);
    }
    w.put(comment);
    w.blanks(1);
    line.truncate(w.at() - line.constData());
}

QString NewFirstRowText() {
    return QStringLiteral("001") + Vals().ColumnBar + Vals().PlaceholderRowText;
}

QString DayListHeaderText() {
    const QString& bar = Vals().ColumnBar;
    QString line;
    line += title(DayField::RowNumber) + bar;
    line += FillTo(title(DayField::Supplier), 20) + bar;
    line += QStringLiteral("Cod.  ");
    line += FillTo(title(DayField::CustomerName), 20) + bar;
    line += FillTo(title(DayField::Species), 15) + bar;
    line += QStringLiteral("Z.Pesca |") + QStringLiteral("iva   Kg    Euro Pr.     | ");
    line += title(DayField::TransportDocNumber) + bar;
    line += QStringLiteral("N.Fat | ") + QStringLiteral(" Lotto ");
    return line;
}

void FillDayListHeader() {
    ListSink* titles = Sinks().dayListTitle;
    titles->clear();
    titles->append(DayListHeaderText());
}
