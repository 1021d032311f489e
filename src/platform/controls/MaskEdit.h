#pragma once
// A masked box; its mask characters: # digit, 9 optional digit, ? letter,
// A letter or digit, a optional letter or digit, & any character, C optional
// character, > and < upper- and lower-case what follows, \ the next character
// as it stands; anything else is a literal. The prompt character marks the
// places not yet typed ("_" unless set; "*", " "...).
//  - maskedText(): the text with its literals and prompts, as shown;
//  - clipText(): the typed characters only (no literals, no prompts);
//  - setText() takes either form; clear() leaves the empty mask;
//  - change is emitted on every change of the text, code's own included;
//  - given the keyboard other than by a click, the caret goes to the first
//    place not yet typed, or the whole text is selected when every place is
//    typed, so what is typed next goes in (a click places the caret itself).
// An empty mask makes it a plain box.

#include <QLineEdit>

namespace controls {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    void setMask(const QString& mask);
    void setPromptChar(QChar prompt);

    QString maskedText() const;
    QString clipText() const;
    bool isEmptyEntry() const { return clipText().isEmpty(); }   // nothing typed

    // The Qt input mask a mask stands for (without the blank character).
    static QString qtInputMask(const QString& mask);

signals:
    void change();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    int firstUntypedPosition() const;   // -1 when every place is typed
    void apply();
    QString mask_;
    QChar prompt_ = u'_';
    QList<bool> editable_;   // per shown position
};

} // namespace controls
