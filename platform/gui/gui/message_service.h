#pragma once
// The one way the system shows message boxes and file or folder choosers and
// plays its sounds. The real service shows Qt dialogs; tests install a
// scripted one (scripted_message_service.h), so no test ever blocks on a
// modal dialog. Call it fresh each time through instance(); do not keep the
// reference, as installing another service replaces the object.
#include "gui/tessarin_gui_export.h"
#include "gui/theme_sound.h"
#include "win/message_beep.h"

#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin::gui {

enum class BoxKind { Information, Warning, Error, Question };

struct MessageBoxRequest {
    BoxKind kind = BoxKind::Information;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QPointer<QWidget> parent;
    // Raised above the windows of other programs, as far as the desktop
    // allows (a box another program asked for).
    bool topmost = false;
};

enum class ChooserKind { OpenFile, OpenFiles, SaveFile, Folder };

struct ChooserRequest {
    ChooserKind kind = ChooserKind::OpenFile;
    QString caption;
    QString start; // folder, or file name to suggest
    QString filter;
    QPointer<QWidget> parent;
    // A save chooser asks before a file is replaced, unless its caller asks
    // that question itself.
    bool confirmOverwrite = true;
};

struct FontRequest {
    QString caption;
    QFont initial;
    QPointer<QWidget> parent;
};

class TESSARIN_GUI_EXPORT MessageService {
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    virtual ~MessageService() = default;

    // The installed service; the real one unless another was installed.
    static MessageService& instance();
    // Installs `service` process-wide; nullptr puts the real one back.
    static void install(std::unique_ptr<MessageService> service);

    // The boxes answer the button the user chose.
    Button information(const QString& caption, const QString& text, Buttons buttons = QMessageBox::Ok,
                       Button defaultButton = QMessageBox::NoButton, QWidget* parent = nullptr);
    Button warning(const QString& caption, const QString& text, Buttons buttons = QMessageBox::Ok,
                   Button defaultButton = QMessageBox::NoButton, QWidget* parent = nullptr);
    Button error(const QString& caption, const QString& text, Buttons buttons = QMessageBox::Ok,
                 Button defaultButton = QMessageBox::NoButton, QWidget* parent = nullptr);
    Button question(const QString& caption, const QString& text,
                    Buttons buttons = QMessageBox::Yes | QMessageBox::No,
                    Button defaultButton = QMessageBox::NoButton, QWidget* parent = nullptr);
    virtual Button showBox(const MessageBoxRequest& request) = 0;

    // The choosers answer the chosen path(s), or "" / nothing when cancelled.
    // `filter` is in Qt's form: "dBASE-Dateien (*.dbf);;Alle Dateien (*)".
    QString openFileName(const QString& caption, const QString& folder = {}, const QString& filter = {},
                         QWidget* parent = nullptr);
    QStringList openFileNames(const QString& caption, const QString& folder = {}, const QString& filter = {},
                              QWidget* parent = nullptr);
    QString saveFileName(const QString& caption, const QString& fileName = {}, const QString& filter = {},
                         QWidget* parent = nullptr);
    QString existingFolder(const QString& caption, const QString& folder = {}, QWidget* parent = nullptr);
    virtual QStringList showChooser(const ChooserRequest& request) = 0;

    // The font chooser answers the chosen font, or nothing when cancelled.
    std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent = nullptr,
                                    const QString& caption = {});
    virtual std::optional<QFont> showFontChooser(const FontRequest& request) = 0;

    virtual void beep(win::BeepSound sound) = 0;

private:
    Button box(BoxKind kind, const QString& caption, const QString& text, Buttons buttons,
               Button defaultButton, QWidget* parent);
    QString chooseOne(ChooserKind kind, const QString& caption, const QString& start, const QString& filter,
                      QWidget* parent);
};

// The width a box needs to show `caption` whole in its title bar.
TESSARIN_GUI_EXPORT int captionWidth(const QString& caption);

// The real service: Qt's message boxes and file dialogs, and the desktop's
// sounds for the beeps.
class TESSARIN_GUI_EXPORT QtMessageService : public MessageService {
public:
    // Plays a sound of the freedesktop sound theme by its name; false when it
    // could not.
    using SoundPlayer = std::function<bool(const QString& themeSoundName)>;

    explicit QtMessageService(SoundPlayer player = playThemeSound);

    Button showBox(const MessageBoxRequest& request) override;
    QStringList showChooser(const ChooserRequest& request) override;
    std::optional<QFont> showFontChooser(const FontRequest& request) override;
    // The theme's sound for the kind; the bell when it cannot be played.
    void beep(win::BeepSound sound) override;

private:
    SoundPlayer player_;
};

} // namespace tessarin::gui
