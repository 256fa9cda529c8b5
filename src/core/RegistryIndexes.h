#pragma once
// Registry look-ups for commands over every document of a day: each
// registry is walked once for the command, not once for each document.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

// The customers' registry (Data().Customers) by code and by name, each the
// first row, found in one walk. While one lives, FindCustomerByName,
// FindCustomerByCode and LookUpCustomerByCode find the customers here
// instead of walking the registry for each document: a command over every
// document of the day makes one and leaves the registry as it is until it
// ends.
class CustomerLookupIndex {
public:
    CustomerLookupIndex();
    ~CustomerLookupIndex();
    CustomerLookupIndex(const CustomerLookupIndex&) = delete;
    CustomerLookupIndex& operator=(const CustomerLookupIndex&) = delete;

    // The first row (from 1) whose field 1 (code) or 2 (name), blanks
    // around it removed, compares equal to `key`; 0 when none.
    int rowOf(int field, const QString& key) const;

private:
    const CustomerLookupIndex* outer_;
    QHash<QByteArray, int> byCode_, byName_;
};

// The text with each character case-folded on its own, as QString::compare
// with Qt::CaseInsensitive sees it: texts that compare equal so have equal
// keys, for a hash of texts looked up without regard to case.
QString CaseIgnoredKey(QStringView text);
