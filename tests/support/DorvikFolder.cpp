/*
 * Describes the DV_ tables and fills a folder with a repeatable set of them. dorvikColumns() finds
 * a table in kFields and lets column() derive each field's type and width from its name;
 * DorvikFolder::write() uses that layout to put keyed rows in order and hands them to a DbfWriter.
 * writeFullFolder() computes its rows from loop counters, without random numbers or the clock, so
 * equal sizes give equal rows. Its tables refer to one another by number, so the loops must keep
 * the same numbering.
 */
#include "support/DorvikFolder.h"

#include "support/DbfWriter.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace testsupport {

namespace {

// Each entry is a table name and its comma-separated columns, in the order they take in the
// record. Types aren't given here: a new name must be caught by a rule in column(), or else it
// becomes a 40-byte text field.
const char* const kFields[][2] = {
#define T(name, fields) {name, fields},
    T("DV_ADR", "AD_NOADR,AD_PUBC,AD_TYPE,AD_NOCIV,AD_RUE,AD_APPART,AD_MUNI,AD_CP,AD_CASIER,AD_DESC,AD_MAJ")
    T("DV_ANN", "AN_DATE,AN_MAT")
    T("DV_APPA", "AP_CDAPP,AP_APPA,AP_TYPAPP")
    T("DV_AUSA", "AU_MAT,AU_NOADR,AU_RANG,AU_COMPT")
    T("DV_CBUD", "CB_CODE,CB_DESC")
    T("DV_DADM", "DA_NO,DA_DATE,DA_TYPE,DA_DECIS,DA_DEDATE,DA_DEENV,DA_DEOFF,DA_DETYPE,DA_DEDTFI,DA_DEMOIS,DA_DETACC,DA_DEACCD,DA_APP,DA_RESTRI,DA_INPAU,DA_INPEL,DA_INCOM,DA_INCOM1,DA_INCOM2,DA_REVEH,DA_REAIDE,DA_REAID1,DA_REAUT,DA_REAU1,DA_DEP1,DA_DEP2,DA_DEP3,DA_DEP4,DA_DEP5,DA_DEP6,DA_DEF,DA_ENF1,DA_ENF1DT,DA_ENF2,DA_ENF2DT,DA_ENF3,DA_ENF3DT,DA_DTEMO,DA_OPER,DA_JUSTI1,DA_JUSTI2,DA_JUSTI3")
    T("DV_DEFI", "DE_CDDEF,DE_DEFI,DE_TYPDEF")
    T("DV_DFIN", "DF_CDBUD,DF_DATE,DF_MONT,DF_DESC")
    T("DV_FERI", "FE_DATE,FE_FERIE,FE_PART")
    T("DV_GENER", "GE_DATE,GE_STAT,GE_MSTAT")
    T("DV_IBUR", "IB_DATE,IB_DESC,IB_COUT")
    T("DV_ICOM", "IC_DATE,IC_DESC,IC_COUT,IC_MARQ,IC_VERS,IC_DUREE")
    T("DV_IEQV", "IE_NOADM,IE_NOSERIE,IE_MARQ,IE_MODEL,IE_DTACQ,IE_COUT,IE_DESC")
    T("DV_IMPO", "IM_CDIMP,IM_IMPOS")
    T("DV_KILO", "KI_NOADM,KI_ANNEE,KI_VERS,KI_PREVU,KI_FAIT")
    T("DV_MOTI", "MO_CDMOT,MO_MOTIF,MO_TYPMO")
    T("DV_MPAIE", "MP_CDMOD,MP_DESC,MP_ARGENT")
    T("DV_MUNI", "MU_CDMUN,MU_MUNI,MU_NMPOST,MU_HRSTER")
    T("DV_OCC", "OC_NOTR,OC_NOREG,OC_MAT,OC_VISIT,OC_DATE,OC_HRDEP,OC_HRVOUS,OC_HRREP,OC_ADRDEP,OC_ADRDES,OC_MOTIF,OC_INDACC,OC_ENFTYP,OC_ENFACC,OC_APP,OC_RCS,OC_MPAIE,OC_MPAIEA,OC_COMM,OC_MAJ,OC_OPER,OC_CIMP,OC_VBLANC,OC_TRANS,OC_TYPET,OC_DETACC,OC_DETYPE")
    T("DV_OPER", "OP_OPER,OP_NOM,OP_PASSE")
    T("DV_ORG", "OR_ABREGE,OR_NOM,OR_NOCIV,OR_RUE,OR_APP,OR_MUNI,OR_CP,OR_CASIER,OR_MPAIE")
    T("DV_OUVR", "OU_VECJR")
    T("DV_PADR", "PA_MAT,PA_NOADR,PA_NOCIV,PA_RUE,PA_APPART,PA_MUNI,PA_CP,PA_CASIER,PA_LIEU,PA_OPER,PA_MAJ,PA_DTE")
    T("DV_RANN", "RA_NOTR,RA_DATE")
    T("DV_RAPP", "RA_TDR")
    T("DV_REG", "RE_NOTR,RE_JR,RE_MAT,RE_HRDEP,RE_HRVOUS,RE_HRREP,RE_ADRDEP,RE_ADRDES,RE_MOTIF,RE_INDACC,RE_ENFTYP,RE_ENFACC,RE_APP,RE_RCS,RE_TYPET,RE_COMM,RE_MPAIE,RE_MPAIEA,RE_TRANS,RE_DEB,RE_FIN,RE_MAJ,RE_OPER,RE_DETACC,RE_DETYPE")
    T("DV_RMOD", "RE_NOTR,RE_JR,RE_MAT,RE_HRDEP,RE_HRVOUS,RE_HRREP,RE_ADRDEP,RE_ADRDES,RE_MOTIF,RE_INDACC,RE_ENFTYP,RE_ENFACC,RE_APP,RE_RCS,RE_TYPET,RE_COMM,RE_MPAIE,RE_MPAIEA,RE_TRANS,RE_DEB,RE_FIN,RE_MAJ,RE_OPER,RE_DETACC,RE_DETYPE,RE_TYMO,RE_DTEMO")
    T("DV_ROUTE", "RO_NO,RO_VEH,RO_NOMRO,RO_DESC,RO_COL1,RO_COL2,RO_COL3,RO_COL4,RO_COL5,RO_COL6,RO_COL7")
    T("DV_RRET", "RR_NOTR,RR_DATED,RR_DATEF,RR_TYRE")
    T("DV_SANN", "SA_DATE,SA_NB")
    T("DV_SCOM", "SC_DATE,SC_ROUTE,SC_KILO,SC_KILOH,SC_HEURE,SC_HDEB,SC_HFIN,SC_NOM,SC_NOVEH")
    T("DV_STAT", "ST_NOTR,ST_NOREG,ST_MAT,ST_VISIT,ST_DATE,ST_HRREP,ST_HRDEB,ST_ADDEP,ST_MUNDEP,ST_TERDEP,ST_ADDES,ST_MUNDES,ST_TERDES,ST_MUNMAN,ST_MOTIF,ST_DETACC,ST_DTEACC,ST_INDACC,ST_DETYPE,ST_APP,ST_RCS,ST_MPAIE,ST_MPAIEA,ST_TRANS,ST_CIMP,ST_VBLANC")
    T("DV_TEL", "TE_MAT,TE_TEL,TE_TYPE,TE_POSTE,TE_DESC,TE_RESP")
    T("DV_USAG", "US_MAT,US_NODOS,US_LIDTE,US_NOM,US_PREN,US_NAM,US_NAIS,US_NOPAS,US_MPAIE,US_COMM,US_COUR,US_BLANC,US_TRTOT,US_TRANN,US_DTMOD,US_DTDERN,US_OPER,US_ETDOS,US_MOFERM,US_DTFERM,US_ZERO,US_NOCIV,US_RUE,US_APPART,US_LIEU,US_MUNI,US_CP,US_CASIER,US_TELNO1,US_TELPO1,US_TELDE1,US_TELRE1,US_TELNO2,US_TELPO2,US_TELRE2,US_TELDE2,US_DTADM,US_COMITE")
    T("DV_VEHI", "VE_NOADM,VE_IMMAT,VE_MODEL,VE_POIDS,VE_ROUES,VE_CYLIND,VE_CARBUR,VE_ANFABR,VE_FROUL,VE_AMBUL,VE_DTACQ,VE_COUT,VE_MTEMPR,VE_DUREE,VE_TXINT,VE_DTVERS")
#undef T
};

const QSet<QString>& dateFields()
{
    // Built once, on the first call, then shared by later ones. Names are matched whole, so a date
    // field missing here falls through to the later rules of column().
    static const QSet<QString> s = [] {
        QSet<QString> out;
        for (const char* f : {"AD_MAJ", "AN_DATE", "DA_DATE", "DA_DEDATE", "DA_DEENV", "DA_DEDTFI", "DA_DEACCD", "DA_ENF1DT",
                              "DA_ENF2DT", "DA_ENF3DT", "DA_DTEMO", "DF_DATE", "FE_DATE", "GE_DATE", "GE_STAT", "GE_MSTAT",
                              "IB_DATE", "IC_DATE", "IE_DTACQ", "OC_DATE", "OC_MAJ", "PA_MAJ", "PA_DTE", "RA_DATE", "RE_DEB",
                              "RE_FIN", "RE_MAJ", "RE_DTEMO", "RR_DATED", "RR_DATEF", "SA_DATE", "SC_DATE", "ST_DATE",
                              "ST_DTEACC", "US_LIDTE", "US_NAIS", "US_DTMOD", "US_DTDERN", "US_DTFERM", "US_ZERO", "US_DTADM",
                              "VE_DTACQ", "VE_DTVERS"})
            out << QString::fromLatin1(f);
        return out;
    }();
    return s;
}

// Numeric fields, with their decimals.
const QHash<QString, int>& numberFields()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> out;
        for (const char* f : {"AD_NOADR", "AU_NOADR", "AU_RANG", "AU_COMPT", "IC_DUREE", "KI_ANNEE", "KI_PREVU", "KI_FAIT",
                              "OC_ADRDEP", "OC_ADRDES", "OC_INDACC", "OC_ENFTYP", "OC_ENFACC", "RA_TDR", "RE_JR", "RE_ADRDEP",
                              "RE_ADRDES", "RE_INDACC", "RE_ENFTYP", "RE_ENFACC", "PA_NOADR", "SA_NB", "SC_KILO", "SC_KILOH",
                              "ST_INDACC", "US_BLANC", "US_TRTOT", "US_TRANN", "VE_ROUES", "VE_CYLIND", "VE_ANFABR",
                              "VE_FROUL", "VE_AMBUL", "VE_DUREE"})
            out.insert(QString::fromLatin1(f), 0);
        for (const char* f : {"DF_MONT", "IB_COUT", "IC_COUT", "IC_VERS", "IE_COUT", "KI_VERS", "MP_ARGENT", "VE_POIDS",
                              "VE_COUT", "VE_MTEMPR", "VE_TXINT"})
            out.insert(QString::fromLatin1(f), 2);
        return out;
    }();
    return h;
}

// The first matching rule wins, whole names before endings. VE_IMMAT shows how narrow the endings
// are: it lacks the underscore of _MAT and so gets 40 bytes, not 6.
DbfColumn column(const QString& f)
{
    const QByteArray name = f.toLatin1();
    if (dateFields().contains(f)) return {name, 'D', 8};
    if (numberFields().contains(f)) return {name, 'N', 10, numberFields().value(f)};
    // Other comment fields such as RE_COMM and OC_COMM remain 40-byte text. One memo column is
    // enough to switch the whole table to version 0x8B in write().
    if (f == QLatin1String("US_COMM") || f.startsWith(QLatin1String("DA_JUSTI"))) return {name, 'M', 10};
    if (f.endsWith(QLatin1String("_MAT"))) return {name, 'C', 6};
    if (f.endsWith(QLatin1String("_RCS"))) return {name, 'C', 11};
    // SC_HEURE, SC_HDEB and SC_HFIN need naming because they don't contain _HR. MU_HRSTER does, so
    // it is 5 wide although its rows hold one letter.
    if (f.contains(QLatin1String("_HR")) || f == QLatin1String("SC_HEURE") || f == QLatin1String("SC_HDEB") || f == QLatin1String("SC_HFIN"))
        return {name, 'C', 5};
    if (f.endsWith(QLatin1String("_NOTR")) || f.endsWith(QLatin1String("_NOREG"))) return {name, 'C', 8};
    return {name, 'C', 40};
}

// Day 0 is 2000-01-01 and 2000 is a leap year, so 359 is 2000-12-25, 366 is 2001-01-01 and 3653 is
// 2010-01-01. Negative offsets go back before 2000.
QString date(int daysFrom2000) { return QDate(2000, 1, 1).addDays(daysFrom2000).toString(Qt::ISODate); }
// Takes minutes since midnight and wraps at 24 hours: 425 gives 07:05 and 1500 gives 01:00.
QString hhmm(int minutes) { return QStringLiteral("%1:%2").arg(minutes / 60 % 24, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')); }

} // namespace

QList<DbfColumn> dorvikColumns(const QString& table)
{
    for (const auto& t : kFields) {
        if (table == QLatin1String(t[0])) {
            QList<DbfColumn> out;
            for (const QString& f : QString::fromLatin1(t[1]).split(u',')) out << column(f);
            return out;
        }
    }
    return {};
}

DorvikFolder::DorvikFolder(QString folder, QByteArray codePage, quint8 languageDriver)
    : folder_(std::move(folder)), codePage_(std::move(codePage)), driver_(languageDriver)
{
}

// Rows are keyed by column name. A key missing from a row leaves a blank field, and a key that
// isn't a column of the table is ignored without error, so a misspelt one shows up only as a
// blank. An empty list still produces a table with its header.
void DorvikFolder::write(const QString& table, const QList<QVariantMap>& rows, const QString& extension) const
{
    const QList<DbfColumn> columns = dorvikColumns(table);
    if (columns.isEmpty()) throw std::runtime_error("unknown table " + table.toStdString());
    const bool memo = std::any_of(columns.begin(), columns.end(), [](const DbfColumn& c) { return c.type == 'M'; });
    DbfWriter w(columns, memo ? 0x8B : 0x03, driver_, codePage_);
    for (const QVariantMap& row : rows) {
        QVariantList values;
        for (const DbfColumn& c : columns) values << row.value(QString::fromLatin1(c.name));
        w.add(values);
    }
    w.save(folder_, table, extension);
}

// Gives existing rows the old codes that the fixture tables also hold: 1 and 2 in DA_DETYPE, E and
// F in the DETACC fields, R in DA_TYPE and A in DA_DECIS. An UPDATE that finds no row changes
// nothing, so the new codes must be in the database first. The six statements come as one string.
QString dorvikOldCodesSql()
{
    return QStringLiteral(
        "UPDATE \"CodesAdmission\" SET \"AncienCodeAdmission\" = '1' WHERE \"CodeAdmission\" = 'AG';"
        "UPDATE \"CodesAdmission\" SET \"AncienCodeAdmission\" = '2' WHERE \"CodeAdmission\" = 'AE';"
        "UPDATE \"CodesAccompagnements\" SET \"AncienCode\" = 'E' WHERE \"CodesAccompagnements\" = 'O';"
        "UPDATE \"CodesAccompagnements\" SET \"AncienCode\" = 'F' WHERE \"CodesAccompagnements\" = 'F';"
        "UPDATE \"CodesModiAdmission\" SET \"AncienCode\" = 'R' WHERE \"Code\" = 'USA';"
        "UPDATE \"CodesDecision\" SET \"AncienCode\" = 'A' WHERE \"Code\" = 'A';");
}

// The small tables are fixed; the address, user, regular and trip tables grow with the sizes. Rows
// are gathered in lists and written after their loop, since write() truncates the file and a
// second call for the same table would drop the first rows.
void writeFullFolder(const QString& folderPath, const DorvikSizes& sizes)
{
    const DorvikFolder f(folderPath);
    using M = QVariantMap;
    f.write(QStringLiteral("DV_ORG"), {M{{"OR_ABREGE", "TAV-Transport"}, {"OR_NOM", "Transport adapté de la Vallée"},
                                         {"OR_NOCIV", "12"}, {"OR_RUE", "rue Principale"}, {"OR_MUNI", "001"},
                                         {"OR_CP", "J0A 1B0"}, {"OR_MPAIE", "O"}}});
    f.write(QStringLiteral("DV_OUVR"), {M{{"OU_VECJR", "NOOOOON"}}});
    // GE_DATE is 2009-12-29 and GE_STAT the day before, which is also the day of the last trip in
    // DV_STAT.
    f.write(QStringLiteral("DV_GENER"), {M{{"GE_DATE", date(3650)}, {"GE_STAT", date(3649)}, {"GE_MSTAT", date(365)}}});
    f.write(QStringLiteral("DV_RAPP"), {M{{"RA_TDR", 75}}});
    f.write(QStringLiteral("DV_OPER"), {M{{"OP_OPER", "ABC"}, {"OP_NOM", "Aline Côté"}, {"OP_PASSE", "secret"}},
                                        M{{"OP_OPER", "XYZ"}, {"OP_NOM", "Xavier Roy"}, {"OP_PASSE", "mot"}}});
    f.write(QStringLiteral("DV_FERI"), {M{{"FE_DATE", date(359)}, {"FE_FERIE", "Noël"}, {"FE_PART", "N"}},
                                        M{{"FE_DATE", date(366)}, {"FE_FERIE", "Jour de l'an"}, {"FE_PART", "O"}}});
    f.write(QStringLiteral("DV_DEFI"), {M{{"DE_CDDEF", "MOT"}, {"DE_DEFI", "Motrice"}, {"DE_TYPDEF", "P"}}});
    f.write(QStringLiteral("DV_CBUD"), {M{{"CB_CODE", "B1"}, {"CB_DESC", "Budget général"}}});
    f.write(QStringLiteral("DV_DFIN"), {M{{"DF_CDBUD", "B1"}, {"DF_DATE", date(10)}, {"DF_MONT", 1200.5}, {"DF_DESC", "Subvention"}}});
    f.write(QStringLiteral("DV_IBUR"), {M{{"IB_DATE", date(20)}, {"IB_DESC", "Bureau"}, {"IB_COUT", 350.0}}});
    f.write(QStringLiteral("DV_ICOM"), {M{{"IC_DATE", date(30)}, {"IC_DESC", "Radio"}, {"IC_COUT", 900.0}, {"IC_MARQ", "Motoro"},
                                          {"IC_VERS", 50.0}, {"IC_DUREE", 18}}});
    // The third mode has no MP_DESC, so that field stays blank.
    f.write(QStringLiteral("DV_MPAIE"), {M{{"MP_CDMOD", "CO"}, {"MP_DESC", "Comptant"}, {"MP_ARGENT", 3.5}},
                                         M{{"MP_CDMOD", "BI"}, {"MP_DESC", "Billet"}, {"MP_ARGENT", 3.0}},
                                         M{{"MP_CDMOD", "GR"}, {"MP_ARGENT", 0.0}}});
    f.write(QStringLiteral("DV_MOTI"), {M{{"MO_CDMOT", "TRA"}, {"MO_MOTIF", "Travail"}, {"MO_TYPMO", "T"}},
                                        M{{"MO_CDMOT", "SAN"}, {"MO_MOTIF", "Santé"}, {"MO_TYPMO", "S"}}});
    f.write(QStringLiteral("DV_VEHI"), {M{{"VE_NOADM", "V1"}, {"VE_IMMAT", "ABC123"}, {"VE_MODEL", "Minibus"}, {"VE_ROUES", 6},
                                          {"VE_DTACQ", date(100)}, {"VE_COUT", 85000.0}}});
    f.write(QStringLiteral("DV_KILO"), {M{{"KI_NOADM", "V1"}, {"KI_ANNEE", 2005}, {"KI_VERS", 500.0}, {"KI_PREVU", 40000}, {"KI_FAIT", 41000}}});
    f.write(QStringLiteral("DV_IEQV"), {M{{"IE_NOADM", "V1"}, {"IE_NOSERIE", "S-9"}, {"IE_MARQ", "Braun"}, {"IE_DTACQ", date(101)},
                                          {"IE_COUT", 4000.0}, {"IE_DESC", "Plate-forme"}}});
    f.write(QStringLiteral("DV_MUNI"), {M{{"MU_CDMUN", "001"}, {"MU_MUNI", "Sainte-Adèle"}, {"MU_NMPOST", "Ste-Adèle"}, {"MU_HRSTER", "N"}},
                                        M{{"MU_CDMUN", "002"}, {"MU_MUNI", "Val-David"}, {"MU_HRSTER", "O"}}});
    f.write(QStringLiteral("DV_ROUTE"), {M{{"RO_NO", "01"}, {"RO_VEH", "V1"}, {"RO_NOMRO", "Nord"}, {"RO_COL1", "Matin"}},
                                         M{{"RO_NO", "02"}, {"RO_VEH", "V2"}, {"RO_NOMRO", "Sud"}}});
    f.write(QStringLiteral("DV_APPA"), {M{{"AP_CDAPP", "FR"}, {"AP_APPA", "Fauteuil roulant"}, {"AP_TYPAPP", "F"}}});
    f.write(QStringLiteral("DV_IMPO"), {M{{"IM_CDIMP", "ABS"}, {"IM_IMPOS", "Absent"}}});
    f.write(QStringLiteral("DV_SANN"), {M{{"SA_DATE", date(500)}, {"SA_NB", 4}}});
    // These times have no colon, unlike those from hhmm(), and vary in form: four digits, three
    // digits, and an hour past midnight written as 24.
    f.write(QStringLiteral("DV_SCOM"), {M{{"SC_DATE", date(500)}, {"SC_ROUTE", "01"}, {"SC_KILO", 120}, {"SC_HEURE", "0730"},
                                          {"SC_HDEB", "615"}, {"SC_HFIN", "2430"}, {"SC_NOM", "Léo"}, {"SC_NOVEH", "V1"}}});

    QList<QVariantMap> addresses, users, admissions, userAddresses, phones, moves;
    // Addresses 1 to sizes.users belong to the users, one each; the 50 after them are public
    // places. With 100 users, 101 to 150 are public, and the regulars take their destinations from
    // that range.
    const int addressCount = sizes.users + 50;
    for (int a = 1; a <= addressCount; ++a)
        addresses << M{{"AD_NOADR", a}, {"AD_PUBC", a > sizes.users ? QStringLiteral("Lieu public %1").arg(a) : QString()},
                       {"AD_TYPE", a > sizes.users ? "P" : "D"}, {"AD_NOCIV", QString::number(a)}, {"AD_RUE", "rue des Érables"},
                       {"AD_MUNI", a % 2 ? "001" : "002"}, {"AD_MAJ", date(a % 300)}};
    for (int u = 1; u <= sizes.users; ++u) {
        // The U and five digits fill the 6 bytes of a _MAT column. From 100000 users on, the text
        // would be cut and numbers would collide: U100000 becomes U10000.
        const QString mat = QStringLiteral("U%1").arg(u, 5, 10, QLatin1Char('0'));
        const QString dossier = QStringLiteral("D%1").arg(u);
        // Used for both US_LIDTE and DA_DATE, so a user and the matching admission carry one date;
        // DA_DEENV is a day later.
        const QString lidte = date(1000 + u % 200);
        // Each fifth user has a memo; the others pass a null QVariant, which takes no memo block.
        // The birth dates start in 1945, 20000 days before 2000.
        users << M{{"US_MAT", mat}, {"US_NODOS", dossier}, {"US_LIDTE", lidte}, {"US_NOM", u % 3 ? "Bélanger" : "Gagnon"},
                   {"US_PREN", "Élise"}, {"US_NAIS", date(-20000 + u)}, {"US_MPAIE", "CO"}, {"US_COMM", u % 5 ? QVariant() : QVariant("Aime la fenêtre")},
                   {"US_COUR", "O"}, {"US_TRTOT", u % 40}, {"US_ETDOS", "A"}, {"US_NOCIV", QString::number(u)}, {"US_RUE", "rue des Érables"},
                   {"US_MUNI", "001"}, {"US_TELNO1", "(819)555-0101"}, {"US_DTADM", date(900)}, {"US_COMITE", u % 2 ? "O" : "N"}};
        // DA_NO repeats US_NODOS, which ties the admission to its user. The dashes and the lone
        // period are real text, so those fields aren't empty in the file.
        admissions << M{{"DA_NO", dossier}, {"DA_DATE", lidte}, {"DA_TYPE", "R"}, {"DA_DECIS", "A"}, {"DA_DEENV", date(1001 + u % 200)},
                        {"DA_DETYPE", u % 4 ? "1" : "2"}, {"DA_DETACC", "E"}, {"DA_DEP1", "Aucun"}, {"DA_DEP2", "-"}, {"DA_DEP3", "-"},
                        {"DA_DEP4", "-"}, {"DA_DEP5", "-"}, {"DA_DEP6", "-"}, {"DA_JUSTI1", "Mobilité réduite"}, {"DA_JUSTI2", "à long terme"},
                        {"DA_JUSTI3", "."}, {"DA_OPER", "ABC"}};
        userAddresses << M{{"AU_MAT", mat}, {"AU_NOADR", u}, {"AU_RANG", 1}, {"AU_COMPT", 3}};
        if (u % 10 == 0) phones << M{{"TE_MAT", mat}, {"TE_TEL", "819 555-0199"}, {"TE_TYPE", "T"}, {"TE_DESC", "Travail"}};
        // PA_MAT is written without its letter: user 25 is 00025 here but U00025 in US_MAT.
        if (u % 25 == 0) moves << M{{"PA_MAT", mat.mid(1)}, {"PA_NOADR", u}, {"PA_RUE", "rue Neuve"}, {"PA_DTE", date(2000)}};
    }
    f.write(QStringLiteral("DV_ADR"), addresses);
    f.write(QStringLiteral("DV_USAG"), users);
    f.write(QStringLiteral("DV_DADM"), admissions);
    f.write(QStringLiteral("DV_AUSA"), userAddresses);
    f.write(QStringLiteral("DV_TEL"), phones);
    f.write(QStringLiteral("DV_PADR"), moves);

    QList<QVariantMap> regulars, mods, withdrawals, cancellations, occasions;
    for (int r = 1; r <= sizes.regulars; ++r) {
        // Regulars are dealt out to users in turn: with 100 users, r = 101 returns to user 1. qMax
        // avoids a modulo by zero when there are no users; U00001 is then named although DV_USAG
        // has no such row.
        const int u = (r - 1) % qMax(1, sizes.users) + 1;
        const QString mat = QStringLiteral("U%1").arg(u, 5, 10, QLatin1Char('0'));
        // For r = 7 the parts are 02, A02, 008 and 009, giving 02A02008009, which fills the 11
        // bytes of an _RCS column.
        const QString rcs = QStringLiteral("%1%2%3%4").arg(r % 2 + 1, 2, 10, QLatin1Char('0')).arg(QStringLiteral("A0") + QString::number(r % 3 + 1))
                                .arg(r % 20 + 1, 3, 10, QLatin1Char('0')).arg(r % 20 + 2, 3, 10, QLatin1Char('0'));
        // The three times keep their order: r = 1 gives 06:51 in RE_HRREP, 07:01 in RE_HRDEP and
        // 08:01 in RE_HRVOUS. In each third row RE_HRVOUS is a colon among blanks, which is text
        // and not an empty field.
        const M reg{{"RE_NOTR", QString::number(r)}, {"RE_JR", r % 7 + 1}, {"RE_MAT", mat}, {"RE_HRDEP", hhmm(420 + r % 300)},
                    {"RE_HRVOUS", r % 3 ? hhmm(480 + r % 300) : QStringLiteral("  :  ")}, {"RE_HRREP", hhmm(410 + r % 300)},
                    {"RE_ADRDEP", u}, {"RE_ADRDES", sizes.users + 1 + r % 50}, {"RE_MOTIF", "TRA"}, {"RE_RCS", rcs},
                    {"RE_MPAIE", "CO"}, {"RE_MPAIEA", "BI"}, {"RE_TRANS", "N"}, {"RE_DEB", date(1500)}, {"RE_FIN", date(4000)},
                    {"RE_OPER", "ABC"}, {"RE_DETACC", r % 2 ? QVariant() : QVariant("F")}};
        regulars << reg;
        // DV_RMOD has the columns of DV_REG plus two, so its row is a copy with those added. r =
        // 20 gets N and r = 40 gets O.
        if (r % 20 == 0) {
            M mod = reg;
            mod.insert(QStringLiteral("RE_TYMO"), r % 40 ? "N" : "O");
            mod.insert(QStringLiteral("RE_DTEMO"), date(3700));
            mods << mod;
        }
        // The steps of 20, 15 and 12 overlap, so r = 60 has a row in DV_RMOD, DV_RRET and DV_RANN
        // at once.
        if (r % 15 == 0) withdrawals << M{{"RR_NOTR", QString::number(r)}, {"RR_DATED", date(3660)}, {"RR_DATEF", date(3670)}, {"RR_TYRE", "T"}};
        if (r % 12 == 0) cancellations << M{{"RA_NOTR", QString::number(r)}, {"RA_DATE", date(3655)}};
        // One row per regular, linked through OC_NOREG, with user and addresses left blank.
        // Starting at 900001 keeps OC_NOTR clear of the numbers from 1 used in the next loop,
        // since both sets go to DV_OCC.
        occasions << M{{"OC_NOTR", QString::number(900000 + r)}, {"OC_NOREG", QString::number(r)}, {"OC_DATE", date(3651)},
                       {"OC_HRREP", hhmm(410 + r % 300)}, {"OC_RCS", rcs}};
    }
    // A quarter as many as the regulars but at least two: 100 gives 25 and 0 gives 2. These rows
    // leave OC_NOREG blank and use shorter forms: OC_HRVOUS stops at the colon and OC_RCS has 5
    // characters, not 11.
    for (int o = 1; o <= qMax(2, sizes.regulars / 4); ++o) {
        const int u = (o - 1) % qMax(1, sizes.users) + 1;
        occasions << M{{"OC_NOTR", QString::number(o)}, {"OC_MAT", QStringLiteral("U%1").arg(u, 5, 10, QLatin1Char('0'))},
                       {"OC_DATE", date(3652 + o % 30)}, {"OC_HRDEP", hhmm(600 + o)}, {"OC_HRVOUS", "  :"}, {"OC_HRREP", hhmm(590 + o)},
                       {"OC_ADRDEP", u}, {"OC_ADRDES", sizes.users + 1}, {"OC_MOTIF", "SAN"}, {"OC_RCS", "02B01"},
                       {"OC_MPAIE", "BI"}, {"OC_VBLANC", "N"}, {"OC_TRANS", "N"}};
    }
    f.write(QStringLiteral("DV_REG"), regulars);
    f.write(QStringLiteral("DV_RMOD"), mods);
    f.write(QStringLiteral("DV_RRET"), withdrawals);
    f.write(QStringLiteral("DV_RANN"), cancellations);
    f.write(QStringLiteral("DV_OCC"), occasions);
    f.write(QStringLiteral("DV_ANN"), {M{{"AN_DATE", date(3653)}, {"AN_MAT", "U00001"}}});

    QList<QVariantMap> trips;
    trips.reserve(sizes.trips);
    for (int t = 1; t <= sizes.trips; ++t) {
        // User and regular numbers wrap separately. With 3 users and 4 regulars, t = 5 names user
        // 2 but regular 1, which belongs to user 1; the two agree throughout when the regulars are
        // a multiple of the users.
        const int u = (t - 1) % qMax(1, sizes.users) + 1;
        // Dates spread evenly up to day 3649, where the last trip lands; the LL suffix matters
        // because an int product would overflow past about 588,000 trips. Each seventh row has
        // only a colon in ST_HRDEB, each hundredth has the code 03C09, and even rows pay with XX,
        // which DV_MPAIE doesn't list.
        trips << M{{"ST_NOTR", QString::number(t)}, {"ST_NOREG", QString::number((t - 1) % qMax(1, sizes.regulars) + 1)},
                   {"ST_MAT", QStringLiteral("U%1").arg(u, 5, 10, QLatin1Char('0'))}, {"ST_DATE", date(t * 3649LL / qMax(1, sizes.trips))},
                   {"ST_HRREP", hhmm(400 + t % 600)}, {"ST_HRDEB", t % 7 ? hhmm(430 + t % 600) : QStringLiteral("  :  ")},
                   {"ST_ADDEP", "12 rue des Érables"}, {"ST_MUNDEP", "001"}, {"ST_TERDEP", "N"}, {"ST_ADDES", "Hôpital"},
                   {"ST_MUNDES", "002"}, {"ST_TERDES", "O"}, {"ST_MOTIF", "TRA"}, {"ST_DETACC", "E"}, {"ST_DETYPE", "1"},
                   {"ST_RCS", t % 100 ? QStringLiteral("01A01") : QStringLiteral("03C09")}, {"ST_MPAIE", t % 2 ? "CO" : "XX"},
                   {"ST_MPAIEA", "BI"}, {"ST_TRANS", "N"}, {"ST_VBLANC", "N"}};
    }
    f.write(QStringLiteral("DV_STAT"), trips);
}

} // namespace testsupport
