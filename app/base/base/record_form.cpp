/*
 * Builds a scrollable form with one row per field. controlFor picks a control by the field's type
 * letter, and buildRecordForm pairs that control with a label that has it as its buddy. The page
 * resizes with the scroll area.
 */
#include "base/record_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>

using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;

namespace tessarin::base {

namespace {

QWidget* controlFor(const FieldDescriptor& field, bool readOnly, QWidget* parent) {
    // Type letters are compared upper-cased, so "l" counts as logical. Any letter other than L and
    // M, unknown ones included, falls through to a line edit.
    const QString type = field.type.toUpper();
    QWidget* control = nullptr;
    if (type == QLatin1String("L")) {
        auto* box = new QCheckBox(parent);
        box->setEnabled(!readOnly);
        control = box;
    } else if (type == QLatin1String("M")) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setReadOnly(readOnly);
        // The height is five text lines plus 12 pixels.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 5 + 12);
        control = memo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(readOnly);
        // The width is counted in characters. Dates take 10; other fields take their length plus
        // one, bounded to 4..60, so length 80 gives 60 and length 0 gives 4. The minimum width
        // stops at 12 letters W, while a number field's maximum width uses the full count plus two
        // digits.
        const int width = type == QLatin1String("D") ? 10 : qBound(4, field.length + 1, 60);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * qMin(width, 12));
        if (type == QLatin1String("N")) {
            edit->setAlignment(Qt::AlignRight);
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('9')) * (width + 2) + 16);
        } else if (type == QLatin1String("D")) {
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
        }
        control = edit;
    }
    control->setObjectName(field.name);
    return control;
}

} // namespace

QWidget* buildRecordForm(const FieldList& fields, bool readOnly, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("RecordForm"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* layout = new QFormLayout(page);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const FieldDescriptor& field : fields) {
        QWidget* control = controlFor(field, readOnly, page);
        auto* label = new QLabel(field.name + QLatin1Char(':'), page);
        label->setBuddy(control);
        layout->addRow(label, control);
    }
    scroll->setWidget(page);
    return scroll;
}

} // namespace tessarin::base
