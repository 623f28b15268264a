#pragma once
// The style pages inside the real designation editor: a catalogue table
// with the structure the installation's data dictionary gives it, records
// described field by field, and the editor opened over it.
#include "editor/editor_tab_pages.h"
#include "editor_fixture.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace tessarin::editor_styles::testing {

using Record = QHash<QString, QVariant>;

class StylePageTest : public editor::testing::EditorTest {
protected:
    // The catalogue's fields as the installation's dictionary lists them.
    static FieldList dictionaryFields() {
        QFile file(QStringLiteral(TESSARIN_SOURCE_DIR "/data/install/dictionary/VKRX.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        FieldList fields;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList words = in.readLine().simplified().split(u' ');
            if (words.size() >= 5 && words.first() == QLatin1String("FIELD")) {
                fields.append({words.at(1), words.at(2), words.at(3).toInt(), words.at(4).toInt()});
            }
        }
        return fields;
    }
    // The standard profile's catalogue with these records.
    void makeStyleCatalogue(const QList<Record>& records) {
        const FieldList fields = dictionaryFields();
        QList<QVariantList> rows;
        for (const Record& record : records) {
            QVariantList row;
            for (const auto& field : fields) {
                row << record.value(field.name);
            }
            rows << row;
        }
        makeTable(QStringLiteral("DODIRID.DBF"), fields, rows);
        dbObjVerw(nullptr).Close();
    }
    // The page of that tab, made the visible one.
    template <class Page> Page& showPage(const QString& tab) {
        const QList<editor::EditorPageEntry>& pages = editor::editorPages();
        for (int i = 0; i < pages.size(); ++i) {
            if (pages.at(i).tab == tab) {
                editor->tabControl()->setCurrentIndex(i);
                auto* page = qobject_cast<Page*>(editor->Pages()->ATABS().at(i));
                EXPECT_NE(page, nullptr) << tab.toStdString();
                page->ensurePolished();
                return *page;
            }
        }
        ADD_FAILURE() << "no tab " << tab.toStdString();
        std::abort();
    }
    QString field(const char* name) const { return editor->SERVER()->FieldGet(name).toString(); }
    QStringList warnings(const QString& caption) const {
        QStringList texts;
        for (const gui::MessageBoxRequest& box : boxesWith(caption)) {
            texts << box.text;
        }
        return texts;
    }
};

} // namespace tessarin::editor_styles::testing
