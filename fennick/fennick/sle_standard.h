#pragma once
// The single-line edit of the program's windows. An edit template restricts
// what can be typed: "9" a digit, "A" a letter, "!" any character shown in
// upper case, "X" (and any other letter) any character; in a template made
// only of "9", ".", "," and "-" the entry is a number with at most as many
// digits before and after the point as the template has, such as "999.99".
// Bound to a numeric field, the template also gives the decimals shown.
#include "fennick/fennick_export.h"
#include <QLineEdit>
#include <QString>

namespace tessarin::fennick {

class FENNICK_EXPORT sleStandard : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditTemplate READ EditTemplate WRITE SetEditTemplate)
public:
    explicit sleStandard(QWidget* owner = nullptr);
    sleStandard(QWidget* owner, const QString& editTemplate);

    QString CurrentText() const { return text(); }
    void CurrentText(const QString& text);

    const QString& EditTemplate() const { return template_; }
    void SetEditTemplate(const QString& editTemplate);

    // Whether the template lets the text stand (typing it would be accepted).
    bool Fits(const QString& text) const;

private:
    QString template_;
};

} // namespace tessarin::fennick
