#pragma once
// The engine's one error: an unknown formula number, section or object name,
// a formula that does not parse, a definition that does not load. Callers
// report it through their error routine like any other failure.

#include <QString>
#include <stdexcept>

namespace report {

class ReportError : public std::runtime_error {
public:
    // 9: no such item (formula number, section, object, sort field); 13: a bad formula or definition.
    enum Number { NoSuchItem = 9, BadFormula = 13 };
    ReportError(Number number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    Number number() const { return number_; }
    const QString& description() const { return description_; }

private:
    Number number_;
    QString description_;
};

} // namespace report
