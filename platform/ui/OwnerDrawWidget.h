#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace tavo::ui {

// An owner-drawn control (banner, header, band, picture, gauge, icon): the owning window paints it through a
// callback. It carries a caption that names what it shows, which is its accessible name, and an accessible
// role (graphic by default; a button role makes it focusable and clickable by Enter and Space).
class OwnerDrawWidget : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& painter, const QRect& rect)>;

    explicit OwnerDrawWidget(QWidget* parent = nullptr);

    void SetPainter(Painter painter);
    void SetCaption(const QString& caption); // also the accessible name
    QString Caption() const { return caption_; }
    void SetRole(QAccessible::Role role); // Graphic (default), Button, StaticText, ProgressBar, ...
    QAccessible::Role Role() const { return role_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Painter painter_;
    QString caption_;
    QAccessible::Role role_ = QAccessible::Graphic;
};

// A clickable text link: blue, underlined, hand cursor, focusable; Enter, Space or a click activate it.
class LinkLabel : public QWidget {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void SetText(const QString& text); // a "&" mnemonic is shown and works with Alt
    QString Text() const { return text_; }
    QSize sizeHint() const override;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString text_;
    int shortcutId_ = 0;
};

// A four-part IPv4 address field, as the address control of the templates: four number fields of 0..255.
// Typing "." or a third digit moves to the next field.
class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    // Dotted text "a.b.c.d"; empty parts stay empty. A malformed text clears the field.
    void SetAddress(const QString& dotted);
    QString Address() const; // "a.b.c.d" with empty parts left empty
    int FilledFields() const;
    void Clear();

signals:
    void changed(); // any change, also SetAddress and Clear
    void edited();  // the user typed in a field

private:
    QList<QLineEdit*> fields_;
};

} // namespace tavo::ui
