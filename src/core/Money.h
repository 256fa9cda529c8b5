#pragma once
// Amounts of money as a whole number of cents.
//
// Every printed document must add up on its own paper: the printed lines to
// the printed taxable amount, taxable amount and VAT to the printed total.
// That holds only when each figure is rounded to the cent once, where it is
// made, and every later figure is a sum of rounded ones. So amounts are kept
// as integer cents; turning a computed value (a weight times a price, a
// percentage of an amount) into cents is an explicit step, `Cents::Round`,
// which rounds halves away from zero as Italian invoicing does.
//
// Texts are in the Italian form: "." between thousands, "," before the two
// decimals ("1.234,56", "-0,50").

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

class Cents {
public:
    constexpr Cents() = default;
    static constexpr Cents FromCents(qint64 cents) { return Cents(cents); }

    // The value in euros rounded to the cent, halves away from zero. The
    // rounding is done on the value's decimal writing (15 significant
    // digits), so 2.675 and 1.005, whose binary values lie just below the
    // half, round up as they are written. A value that is not a finite
    // number, or too large to be counted in cents, gives nothing.
    static std::optional<Cents> TryRound(double euros);
    // TryRound, with 0 for what it refuses.
    static Cents Round(double euros);

    // An amount typed or stored in the Italian form: optional sign, digits
    // with or without "." between groups of three, and at most two decimals
    // after ",". Blanks around it are ignored. Anything else gives nothing.
    static std::optional<Cents> Parse(QStringView text);

    constexpr qint64 cents() const { return value_; }
    double euros() const { return double(value_) / 100.0; }
    constexpr bool isZero() const { return value_ == 0; }

    // `rate` percent of the amount, rounded once (VAT, commission).
    Cents percent(double rate) const;

    // "1.234,56"; "-1.234,56" below zero.
    QString format() const;
    // "1234,56": no thousands separator.
    QString formatPlain() const;
    // The count of cents as digits ("1377", "-700"), as written in file names.
    QString digits() const { return QString::number(value_); }

    constexpr Cents operator-() const { return Cents(-value_); }
    constexpr Cents& operator+=(Cents o) {
        value_ += o.value_;
        return *this;
    }
    constexpr Cents& operator-=(Cents o) {
        value_ -= o.value_;
        return *this;
    }
    friend constexpr Cents operator+(Cents a, Cents b) { return Cents(a.value_ + b.value_); }
    friend constexpr Cents operator-(Cents a, Cents b) { return Cents(a.value_ - b.value_); }
    friend constexpr bool operator==(Cents a, Cents b) = default;
    friend constexpr auto operator<=>(Cents a, Cents b) = default;

private:
    constexpr explicit Cents(qint64 v) : value_(v) {}
    qint64 value_ = 0;
};

// A sale line's weight as every document prints it: kilograms to the gram,
// rounded as the print does (halves away from zero on the decimal writing).
double WeightToTheGram(double kg);

// A sale line's amount: the weight as printed (to the gram) times the price,
// rounded to the cent once. Every document computes its lines here, so each
// printed line multiplies out to its printed amount.
Cents LineAmount(double kg, double price);
