#pragma once
// The save of the options window's general options and colours, without a window.
// The Options row takes them in one transaction; the compaction frequency, kept in
// the settings file, is written once the row is committed. A failure of either
// throws, for the window's trap to report what was saved and what was not.

#include <QList>
#include <QPair>
#include <QString>

namespace data { class VelmoranData; }

namespace options {

// The title of the options' write errors, and the settings value of the compaction frequency.
inline const QString kEcriture = QStringLiteral("Erreur lors de l'écriture des options");
inline const QString kEcartCompactage = QStringLiteral("EcartCompactage");

// What the operator set in the window, as values.
struct OptionsGenerales {
    int minutesRappel = 0;                     // the recall gap's minutes; the stored hour is kept
    bool layoutGrid = false;
    bool layoutToolbar = false;
    QList<QPair<QString, qint64>> couleurs;    // band colour column, colour as stored
    int nombreNiveaux = 1;                     // the coloured sort levels, 1 to 4
    bool repeterCouleurs = false;
    QString ecartCompactage;                   // the settings value "EcartCompactage"
};

class OptionsWriter {
public:
    explicit OptionsWriter(data::VelmoranData& data) : data_(data) {}

    // The Options row in one transaction; throws on a failure, with nothing written.
    void write(const OptionsGenerales& o);
    // The settings value, once the row is committed; throws when the settings file cannot be written.
    static void writeSetting(const OptionsGenerales& o);

private:
    data::VelmoranData& data_;
};

} // namespace options
