// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/accessibility.h"

#include "ui/widgets/announcement.h"
#include "ui/widgets/display_label.h"
#include "ui/widgets/file_browser_lists.h"
#include "ui/widgets/readable_line_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QValidator>

namespace brisvane::ui {
namespace {

// A text that a reader reads but cannot change: what the control shows, with
// no selection and no cursor. Where each character lies is left to the
// control that draws it.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override {
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString Shown() const = 0;
};

// A display: a read-only text named by its caption, whose value a reader
// speaks when Tab reaches it (a reader speaks a label's name alone).
class DisplayAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit DisplayAccessible(DisplayLabel* display)
        : QAccessibleWidget(display, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using ReadOnlyText::text;
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(kind);
    }

    // Each character's place on the screen, as the label draws it, for a
    // reader's review.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        const QRect local = LocalCharacterRect(offset);
        return {widget()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = widget()->mapFromGlobal(point);
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (LocalCharacterRect(offset).contains(local)) return offset;
        }
        return -1;
    }

protected:
    QString Shown() const override { return Label().text(); }

private:
    const QLabel& Label() const { return *static_cast<const QLabel*>(widget()); }

    // Where the label draws one line of plain text in its contents, by its
    // alignment, in the label's own coordinates.
    QRect LocalCharacterRect(int offset) const {
        const QLabel& label = Label();
        const QString shown = Shown();
        const QFontMetrics metrics(label.font());
        const QRect area = label.contentsRect();
        const Qt::Alignment alignment =
            QStyle::visualAlignment(label.layoutDirection(), label.alignment());
        const QRect line =
            QStyle::alignedRect(label.layoutDirection(), alignment,
                                QSize(metrics.horizontalAdvance(shown), metrics.height()), area);
        // From the advance of the text before it to that of the text up to
        // its end, so the places meet without gaps or overlaps.
        const int left = line.left() + metrics.horizontalAdvance(shown.left(offset));
        const int right = line.left() + metrics.horizontalAdvance(shown.left(offset + 1));
        return {left, line.top(), right - left, metrics.height()};
    }
};

// The drive list: a drop-down list named by its caption, whose value is the
// drive it shows, read as its text too. A reader learns a drop-down list's
// value from its selected item or, without items, from its text; Qt 6.4
// gives it neither before the list has first dropped down.
class DriveListAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit DriveListAccessible(DriveList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    using ReadOnlyText::text;
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            List().showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

protected:
    QString Shown() const override { return List().currentText(); }

private:
    DriveList& List() const { return *static_cast<DriveList*>(widget()); }
};

// A line edit read as Qt's own is (Qt 6.4's QAccessibleLineEdit, which is
// not Qt's public interface, so rebuilt here from QLineEdit's public
// functions), but with the text's attributes running over the whole text,
// as readable_line_edit.h says why.
class ReadableLineEditAccessible : public QAccessibleWidget,
                                   public QAccessibleTextInterface,
                                   public QAccessibleEditableTextInterface {
public:
    explicit ReadableLineEditAccessible(ReadableLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        if (Edit().isReadOnly()) state.readOnly = true;
        if (Edit().echoMode() != QLineEdit::Normal) state.passwordEdit = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
        switch (Edit().echoMode()) {
            case QLineEdit::Normal:
                return Edit().text();
            case QLineEdit::NoEcho:
                return {};
            default:
                return QString(Edit().text().size(), u'*');
        }
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        QString value = text;
        int position = 0;
        if (Edit().validator() != nullptr &&
            Edit().validator()->validate(value, position) != QValidator::Acceptable)
            return;
        Edit().setText(value);
    }

    // What a password edit shows is no text to read.
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || Edit().echoMode() != QLineEdit::Normal) return {};
        return Edit().text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit().text().size()); }
    int cursorPosition() const override { return Edit().cursorPosition(); }
    void setCursorPosition(int position) override { Edit().setCursorPosition(position); }
    int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0) return;
        // -1 to -1 when nothing is selected, as Qt's own says.
        *startOffset = Edit().selectionStart();
        *endOffset = *startOffset + static_cast<int>(Edit().selectedText().size());
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Edit().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) Edit().setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override {
        const QRect local = Edit().CharacterRect(offset);
        if (local.isEmpty()) return {};
        return {Edit().mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit().cursorPositionAt(Edit().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Edit().setCursorPosition(endIndex);
        Edit().setCursorPosition(startIndex);
    }
    // The one difference from Qt's own: one run over the whole text.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override {
        if (Edit().echoMode() != QLineEdit::Normal) return Hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override {
        if (Edit().echoMode() != QLineEdit::Normal) return Hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        if (Edit().echoMode() != QLineEdit::Normal) return Hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }

    void deleteText(int startOffset, int endOffset) override {
        Edit().setText(Edit().text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        Edit().setText(Edit().text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit().setText(Edit().text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    ReadableLineEdit& Edit() const { return *static_cast<ReadableLineEdit*>(widget()); }
    static QString Hidden(int* startOffset, int* endOffset) {
        *startOffset = *endOffset = -1;
        return {};
    }
};

bool IsOwnClass(const QString& className, const QMetaObject& metaObject) {
    return className == QLatin1String(metaObject.className());
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (IsOwnClass(className, DisplayLabel::staticMetaObject)) {
        return new DisplayAccessible(static_cast<DisplayLabel*>(object));
    }
    if (IsOwnClass(className, DriveList::staticMetaObject)) {
        return new DriveListAccessible(static_cast<DriveList*>(object));
    }
    if (IsOwnClass(className, ReadableLineEdit::staticMetaObject)) {
        return new ReadableLineEditAccessible(static_cast<ReadableLineEdit*>(object));
    }
    if (IsOwnClass(className, Announcement::staticMetaObject)) {
        return new QAccessibleWidget(static_cast<Announcement*>(object), QAccessible::Notification);
    }
    // The program's own windows besides the main one, which Qt already
    // presents as a window.
    if (object != nullptr && object->isWidgetType() &&
        className.startsWith(QLatin1String("brisvane::")) &&
        static_cast<QWidget*>(object)->isWindow() &&
        qobject_cast<QMainWindow*>(object) == nullptr) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    static_cast<void>(installed);
}

void NameAfterCaption(QWidget& control, QLabel& caption) {
    caption.setBuddy(&control);
    control.setAccessibleName(caption.text());
}

}  // namespace brisvane::ui
