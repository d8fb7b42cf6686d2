// The edit mode's panel: the selected object's record as a form, the
// player's start, the grid step and the warnings.
#include "panneauedition.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

// The grid step's field: its default, its range and how it steps.
constexpr double pasGrilleParDefaut = 1.0;
constexpr double pasGrilleMin = 0.01;
constexpr double pasGrilleMax = 100.0;
constexpr int decimalesPasGrille = 3;

// The step of the fields that are not on the grid.
constexpr double pasOrientation = 15.0;
constexpr double pasVitesse = 0.1;
constexpr double pasSensibilite = 0.05;

// A float field holds any finite float; its value is kept with this many
// decimals, enough for the smallest float to read back as itself.
constexpr double reelMax = double(std::numeric_limits<float>::max());
constexpr int decimalesReel = 60;
// The narrowest a field of a row of three gets.
constexpr int largeurChampMin = 40;

QString u(const char *texte) { return QString::fromUtf8(texte); }

// Two values of a field: the same number, or both not one.
bool memeDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A number as the user types it: in the field's locale, else with a point;
// no group separator (in English "1,5" is not 15).
double lireNombre(const QLocale &locale, const QString &texte, bool *ok)
{
    const QString t = texte.trimmed();
    QLocale l(locale);
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    double d = l.toDouble(t, ok);
    if (!*ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
        d = c.toDouble(t, ok);
    }
    return d;
}

} // namespace

// The selected object's name in bold, cut with "…" when the panel is too
// narrow for it (the whole name in the tooltip).
class TitreObjet : public QLabel
{
public:
    TitreObjet()
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QFont gras = font();
        gras.setBold(true);
        setFont(gras);
    }

    void montrer(const QString &nom)
    {
        complet = nom;
        setToolTip(nom);
        couper();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        couper();
    }

private:
    void couper() { setText(fontMetrics().elidedText(complet, Qt::ElideRight, qMax(contentsRect().width(), 1))); }

    QString complet;
};

QString texteReelExact(float v, const QLocale &locale)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v > 0.0f ? QStringLiteral("inf") : QStringLiteral("-inf");
    QLocale l(locale);
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // A zero keeps its sign, which the locale's format drops.
    if (v == 0.0f)
        return std::signbit(v) ? l.toString(0).prepend(l.negativeSign()) : l.toString(0);
    auto relu = [&](const QString &texte) {
        bool ok = false;
        return float(l.toDouble(texte, &ok)) == v && ok;
    };
    // Plain decimals where a person writes them (90, 12.5, 0.125): the
    // fewest that read back as v.
    const float a = std::fabs(v);
    if (a >= 1e-4f && a < 1e15f)
        for (int decimales = 0; decimales <= 9; ++decimales) {
            const QString texte = l.toString(double(v), 'f', decimales);
            if (relu(texte))
                return texte;
        }
    // Otherwise the fewest significant digits that read back as v; 9 always do.
    for (int chiffres = 1; chiffres < 9; ++chiffres) {
        const QString texte = l.toString(double(v), 'g', chiffres);
        bool ok = false;
        if (float(l.toDouble(texte, &ok)) == v && ok)
            return texte;
    }
    return l.toString(double(v), 'g', 9);
}

QString cheminDansLeMonde(const QString &dossier, const QString &choisi)
{
    if (choisi.isEmpty())
        return QString();
    const QString base = dossier.isEmpty() ? QDir::currentPath() : dossier;

    // 1. The path relative to the folder, both as written, then both with
    // their links resolved (a folder reached through a link, a file through
    // one inside the folder).
    const auto relatif = [](const QString &dossierAbsolu, const QString &fichierAbsolu) -> QString {
        if (dossierAbsolu.isEmpty() || fichierAbsolu.isEmpty())
            return QString();
        const QString r = QDir::fromNativeSeparators(QDir(dossierAbsolu).relativeFilePath(fichierAbsolu));
        // 2. Inside: neither the folder itself, nor above it, nor on
        // another drive.
        if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String("..")
            || r.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(r))
            return QString();
        return r;
    };
    const QFileInfo fichier(QDir(base).absoluteFilePath(choisi));
    QString r = relatif(QDir::cleanPath(QDir(base).absolutePath()), QDir::cleanPath(fichier.absoluteFilePath()));
    if (r.isEmpty()) {
        // A file not there (yet) is resolved through its folder.
        QString reel = fichier.canonicalFilePath();
        const QString dossierReel = QFileInfo(fichier.absolutePath()).canonicalFilePath();
        if (reel.isEmpty() && !dossierReel.isEmpty())
            reel = dossierReel + QLatin1Char('/') + fichier.fileName();
        r = relatif(QDir(base).canonicalPath(), reel);
    }
    return r;
}

// A float field: it shows the float it was given exactly (the shortest text
// that reads back as it), and hands back that very float while the user
// leaves it as shown. The wheel turns it only once it has the focus, so
// that scrolling the panel changes nothing.
class ChampReel : public QDoubleSpinBox
{
public:
    ChampReel(const QString &cle, double pas, QWidget *parent = nullptr) : QDoubleSpinBox(parent)
    {
        setObjectName(cle);
        setToolTip(cle);
        setAccessibleName(cle);
        setDecimals(decimalesReel);
        setRange(-reelMax, reelMax);
        setSingleStep(pas);
        setKeyboardTracking(false);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumWidth(largeurChampMin);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        montrer(0.0f);
    }

    // Shows v, sending nothing.
    void montrer(float v)
    {
        const QSignalBlocker bloque(this);
        reel = v;
        // The field's own number first: the text is made from it.
        valeurChamp = std::numeric_limits<double>::quiet_NaN();
        setValue(double(v));
        valeurChamp = value();
        lineEdit()->setText(textFromValue(valeurChamp));
        // A number too long for the field shows its beginning.
        lineEdit()->setCursorPosition(0);
    }

    // The float for a value the field sends: the one shown while it is
    // still the value shown, else the value as a float.
    float reelPour(double valeur)
    {
        if (!memeDouble(valeur, valeurChamp)) {
            reel = float(valeur);
            valeurChamp = valeur;
        }
        return reel;
    }

protected:
    QString textFromValue(double valeur) const override
    {
        return texteReelExact(memeDouble(valeur, valeurChamp) ? reel : float(valeur), locale());
    }

    double valueFromText(const QString &texte) const override
    {
        if (texte == textFromValue(valeurChamp))
            return valeurChamp;
        bool ok = false;
        const double d = lireNombre(locale(), texte, &ok);
        return ok ? d : value();
    }

    QValidator::State validate(QString &texte, int &) const override
    {
        bool ok = false;
        const double d = lireNombre(locale(), texte, &ok);
        if (!ok || !(d >= minimum() && d <= maximum()))
            return QValidator::Intermediate;
        return QValidator::Acceptable;
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (hasFocus())
            QDoubleSpinBox::wheelEvent(event);
        else
            event->ignore();
    }

private:
    float reel = 0.0f;
    double valeurChamp = 0.0;
};

// An integer field over the whole int range; the wheel as for ChampReel.
class ChampEntier : public QSpinBox
{
public:
    explicit ChampEntier(const QString &cle, QWidget *parent = nullptr) : QSpinBox(parent)
    {
        setObjectName(cle);
        setToolTip(cle);
        setAccessibleName(cle);
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        setKeyboardTracking(false);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumWidth(largeurChampMin);
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        if (hasFocus())
            QSpinBox::wheelEvent(event);
        else
            event->ignore();
    }
};

namespace {

QCheckBox *nouvelleCase(const QString &texte, const QString &cle)
{
    auto *c = new QCheckBox(texte);
    c->setObjectName(cle);
    c->setToolTip(cle);
    return c;
}

// A row of three float fields named prefixe + X, Y, Z.
QHBoxLayout *ligneDeTrois(ChampReel *(&champs)[3], const QString &prefixe, double pas)
{
    auto *ligne = new QHBoxLayout();
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(2);
    const char *axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        champs[i] = new ChampReel(prefixe + QLatin1String(axes[i]), pas);
        ligne->addWidget(champs[i], 1);
    }
    return ligne;
}

// A group's form, narrow: small margins, labels beside their fields.
QFormLayout *nouveauFormulaire(QGroupBox *groupe)
{
    auto *form = new QFormLayout(groupe);
    form->setContentsMargins(4, 4, 4, 4);
    form->setHorizontalSpacing(4);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// A row label, the map's keys in its tooltip.
QLabel *etiquette(const QString &texte, const QString &cles)
{
    auto *label = new QLabel(texte);
    label->setToolTip(cles);
    return label;
}

} // namespace

// 1. The title and the grid step, above a scrolled column.
// 2. The object's form, the player's block, the warnings.
PanneauEdition::PanneauEdition(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panneauEdition"));
    setMaximumWidth(largeurMax);
    choixFichier = [this](const QString &titreDialogue, const QString &depart, const QString &filtre) {
        return QFileDialog::getOpenFileName(this, titreDialogue, depart, filtre);
    };

    // 1.
    titre = new TitreObjet();
    titre->montrer(u("Aucun objet sélectionné"));
    titre->setObjectName(QStringLiteral("titreObjet"));
    noteProjectile = new QLabel(u("Cet objet est le projectile de l'arme : le premier objet de la carte est "
                                  "celui que l'arme tire (elle le montre et le déplace pendant un tir, puis "
                                  "le cache)."));
    noteProjectile->setObjectName(QStringLiteral("noteProjectile"));
    noteProjectile->setWordWrap(true);
    noteProjectile->setVisible(false);
    champPas = new QDoubleSpinBox();
    champPas->setObjectName(QStringLiteral("pasGrille"));
    champPas->setDecimals(decimalesPasGrille);
    champPas->setRange(pasGrilleMin, pasGrilleMax);
    champPas->setSingleStep(pasGrilleMin * 10.0);
    champPas->setValue(pasGrilleParDefaut);
    dernierPas = champPas->value();
    champPas->setKeyboardTracking(false);
    auto *lignePas = new QFormLayout();
    lignePas->setContentsMargins(0, 0, 0, 0);
    lignePas->addRow(u("Pas de la grille :"), champPas);

    auto *contenu = new QWidget();
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(lignePas);

    // 2.
    construireObjet(contenu, colonne);
    construireJoueur(contenu, colonne);
    auto *groupeAvertissements = new QGroupBox(u("Avertissements"));
    avertissements = new QLabel();
    avertissements->setObjectName(QStringLiteral("avertissements"));
    avertissements->setTextFormat(Qt::PlainText);
    avertissements->setWordWrap(true);
    avertissements->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *boiteAvertissements = new QVBoxLayout(groupeAvertissements);
    boiteAvertissements->addWidget(avertissements);
    colonne->addWidget(groupeAvertissements);
    colonne->addStretch(1);
    montrerAvertissements(QStringList());

    auto *defilement = new QScrollArea();
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(contenu);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(titre);
    principal->addWidget(noteProjectile);
    principal->addWidget(defilement, 1);

    // Enter in the field sends its value even when unchanged: only a new
    // step is told.
    connect(champPas, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double pas) {
        if (pas == dernierPas)
            return;
        dernierPas = pas;
        for (ChampReel *c : {champsPosition[0], champsPosition[1], champsPosition[2], champsBoite[0],
                             champsBoite[1], champsBoite[2], champsDepart[0], champsDepart[1], champsDepart[2]})
            c->setSingleStep(pas);
        emit pasGrilleChange(pas);
    });
    montrerObjet(nullptr);
}

// One row per key of the object's block, in the map's order; each field
// sends the record with its own value changed.
void PanneauEdition::construireObjet(QWidget *parent, QVBoxLayout *colonne)
{
    auto *groupe = new QGroupBox(u("Objet"), parent);
    formulaireObjet = groupe;
    auto *form = nouveauFormulaire(groupe);

    // The name: sent when its editing ends. A '=' would end the map's value.
    champNom = new QLineEdit();
    champNom->setObjectName(QStringLiteral("nomObjet"));
    champNom->setToolTip(QStringLiteral("nomObjet"));
    champNom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^=]*")), champNom));
    form->addRow(etiquette(u("Nom :"), QStringLiteral("nomObjet")), champNom);
    connect(champNom, &QLineEdit::editingFinished, this, [this] {
        FicheObjet n = fiche;
        n.nomObjet = champNom->text();
        appliquer(n);
    });

    caseVisible = nouvelleCase(u("Visible"), QStringLiteral("isVisible"));
    form->addRow(caseVisible);

    const double pas = pasGrilleParDefaut;
    form->addRow(etiquette(u("Position :"), QStringLiteral("posX, posY, posZ")),
                 ligneDeTrois(champsPosition, QStringLiteral("pos"), pas));
    form->addRow(etiquette(u("Orientation :"), QStringLiteral("orientationX, orientationY, orientationZ")),
                 ligneDeTrois(champsOrientation, QStringLiteral("orientation"), pasOrientation));
    caseBoite = nouvelleCase(u("Boîte de collision"), QStringLiteral("possedeCollisionBox"));
    form->addRow(caseBoite);
    form->addRow(etiquette(u("Taille boîte :"),
                           QStringLiteral("diagCollisionBoxX, diagCollisionBoxY, diagCollisionBoxZ")),
                 ligneDeTrois(champsBoite, QStringLiteral("diagCollisionBox"), pas));
    caseRotation = nouvelleCase(u("Boîte tournée de 90°"), QStringLiteral("rotation90degCollisionBox"));
    form->addRow(caseRotation);

    // The files: shown as the map names them, chosen in the world's folder.
    struct Fichier {
        QLineEdit *&champ;
        const char *cle;
        const char *texte;
        QString FicheObjet::*membre;
        const char *titreDialogue;
        const char *filtre;
    };
    const Fichier fichiers[] = {
        {champMesh, "fichierMesh", "Mesh :", &FicheObjet::fichierMesh, "Choisir le mesh de l'objet",
         "Mesh OBJ (*.obj);;Tous les fichiers (*)"},
        {champTexture, "fichierTexture", "Texture :", &FicheObjet::fichierTexture,
         "Choisir la texture de l'objet", "Images PNG ou matériaux (*.png *.mtl);;Tous les fichiers (*)"},
    };
    for (const Fichier &f : fichiers) {
        const QString cle = QLatin1String(f.cle);
        f.champ = new QLineEdit();
        f.champ->setObjectName(cle);
        f.champ->setToolTip(cle);
        f.champ->setReadOnly(true);
        auto *bouton = new QPushButton(u("…"));
        bouton->setObjectName(QStringLiteral("choisir_") + cle);
        bouton->setToolTip(u("Choisir un fichier du dossier du monde"));
        bouton->setFixedWidth(bouton->fontMetrics().horizontalAdvance(u("…")) + 16);
        auto *ligne = new QHBoxLayout();
        ligne->setContentsMargins(0, 0, 0, 0);
        ligne->setSpacing(2);
        ligne->addWidget(f.champ, 1);
        ligne->addWidget(bouton);
        form->addRow(etiquette(u(f.texte), cle), ligne);
        const QString titreDialogue = u(f.titreDialogue);
        const QString filtre = u(f.filtre);
        QString FicheObjet::*membre = f.membre;
        connect(bouton, &QPushButton::clicked, this,
                [this, membre, titreDialogue, filtre] { choisirFichier(membre, titreDialogue, filtre); });
    }
    messageFichier = new QLabel();
    messageFichier->setObjectName(QStringLiteral("messageFichier"));
    messageFichier->setTextFormat(Qt::PlainText);
    messageFichier->setWordWrap(true);
    messageFichier->setStyleSheet(QStringLiteral("color: #b00000;"));
    messageFichier->hide();
    form->addRow(messageFichier);

    caseUV = nouvelleCase(u("Texture en UV map"), QStringLiteral("isTextureUVmap"));
    form->addRow(caseUV);
    champRepeatX = new ChampEntier(QStringLiteral("repeatTextX"));
    champRepeatY = new ChampEntier(QStringLiteral("repeatTextY"));
    auto *repetitions = new QHBoxLayout();
    repetitions->setContentsMargins(0, 0, 0, 0);
    repetitions->setSpacing(2);
    repetitions->addWidget(champRepeatX, 1);
    repetitions->addWidget(champRepeatY, 1);
    form->addRow(etiquette(u("Répétitions :"), QStringLiteral("repeatTextX, repeatTextY")), repetitions);
    colonne->addWidget(groupe);

    // Which field of the record each field shows, and what it sends.
    for (int i = 0; i < 3; ++i) {
        float Vecteur::*axe = i == 0 ? &Vecteur::x : i == 1 ? &Vecteur::y : &Vecteur::z;
        reelsObjet.push_back({champsPosition[i], [axe](FicheObjet &f) -> float & { return f.position.*axe; }});
        reelsObjet.push_back({champsOrientation[i], [axe](FicheObjet &f) -> float & { return f.orientation.*axe; }});
        reelsObjet.push_back({champsBoite[i], [axe](FicheObjet &f) -> float & { return f.diagCollisionBox.*axe; }});
    }
    for (const Lien<FicheObjet> &lien : reelsObjet) {
        ChampReel *champ = lien.first;
        const auto acces = lien.second;
        connect(champ, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, champ, acces](double v) {
            FicheObjet n = fiche;
            acces(n) = champ->reelPour(v);
            appliquer(n);
        });
    }
    casesObjet = {{caseVisible, &FicheObjet::isVisible},
                  {caseBoite, &FicheObjet::possedeCollisionBox},
                  {caseRotation, &FicheObjet::rotation90degCollisionBox},
                  {caseUV, &FicheObjet::isTextureUVmap}};
    for (const auto &lien : casesObjet) {
        bool FicheObjet::*membre = lien.second;
        connect(lien.first, &QCheckBox::toggled, this, [this, membre](bool coche) {
            FicheObjet n = fiche;
            n.*membre = coche;
            appliquer(n);
        });
    }
    entiersObjet = {{champRepeatX, &FicheObjet::repeatTextX}, {champRepeatY, &FicheObjet::repeatTextY}};
    for (const auto &lien : entiersObjet) {
        int FicheObjet::*membre = lien.second;
        connect(lien.first, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, membre](int v) {
            FicheObjet n = fiche;
            n.*membre = v;
            appliquer(n);
        });
    }
}

// The player's start, its view at the start, its speed and sensitivity.
void PanneauEdition::construireJoueur(QWidget *parent, QVBoxLayout *colonne)
{
    auto *groupe = new QGroupBox(u("Joueur"), parent);
    groupe->setObjectName(QStringLiteral("groupeJoueur"));
    auto *form = nouveauFormulaire(groupe);
    form->addRow(etiquette(u("Départ :"), QStringLiteral("posX, posY, posZ")),
                 ligneDeTrois(champsDepart, QStringLiteral("joueur_pos"), pasGrilleParDefaut));
    form->addRow(etiquette(u("Cible caméra :"), QStringLiteral("cibleCameraX, cibleCameraY, cibleCameraZ")),
                 ligneDeTrois(champsCible, QStringLiteral("joueur_cibleCamera"), pasGrilleParDefaut));
    champVitesse = new ChampReel(QStringLiteral("joueur_vitesseJoueur"), pasVitesse);
    champVitesse->setToolTip(QStringLiteral("vitesseJoueur"));
    form->addRow(etiquette(u("Vitesse :"), QStringLiteral("vitesseJoueur")), champVitesse);
    champSensibilite = new ChampReel(QStringLiteral("joueur_sensivity"), pasSensibilite);
    champSensibilite->setToolTip(QStringLiteral("sensivity"));
    form->addRow(etiquette(u("Sensibilité :"), QStringLiteral("sensivity")), champSensibilite);
    auto *placer = new QPushButton(u("Placer le départ ici"));
    placer->setObjectName(QStringLiteral("placerDepart"));
    placer->setToolTip(u("Le départ du joueur devient l'endroit où il se tient"));
    form->addRow(placer);
    connect(placer, &QPushButton::clicked, this, &PanneauEdition::placerDepart);
    for (ChampReel *c : champsDepart)
        c->setToolTip(c->objectName().mid(int(qstrlen("joueur_"))));
    for (ChampReel *c : champsCible)
        c->setToolTip(c->objectName().mid(int(qstrlen("joueur_"))));
    colonne->addWidget(groupe);

    for (int i = 0; i < 3; ++i) {
        float Vecteur::*axe = i == 0 ? &Vecteur::x : i == 1 ? &Vecteur::y : &Vecteur::z;
        reelsJoueur.push_back({champsDepart[i], [axe](FicheJoueur &f) -> float & { return f.position.*axe; }});
        reelsJoueur.push_back({champsCible[i], [axe](FicheJoueur &f) -> float & { return f.cibleCamera.*axe; }});
    }
    reelsJoueur.push_back({champVitesse, [](FicheJoueur &f) -> float & { return f.vitesseJoueur; }});
    reelsJoueur.push_back({champSensibilite, [](FicheJoueur &f) -> float & { return f.sensivity; }});
    for (const Lien<FicheJoueur> &lien : reelsJoueur) {
        ChampReel *champ = lien.first;
        const auto acces = lien.second;
        connect(champ, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this, champ, acces](double v) {
            FicheJoueur n = ficheJoueur;
            acces(n) = champ->reelPour(v);
            appliquerJoueur(n);
        });
    }
}

void PanneauEdition::montrerObjet(const FicheObjet *nouvelle, bool projectile)
{
    objetPresent = nouvelle != nullptr;
    estProjectile = objetPresent && projectile;
    fiche = nouvelle ? *nouvelle : FicheObjet();
    remplirObjet();
}

void PanneauEdition::montrerJoueur(const FicheJoueur &nouvelle)
{
    ficheJoueur = nouvelle;
    remplirJoueur();
}

// 1. The title, and under it whether the object is the projectile; the form
//    enabled with a selection only.
// 2. Every field from the record, sending nothing.
void PanneauEdition::remplirObjet()
{
    // 1.
    titre->montrer(objetPresent ? fiche.nomObjet : u("Aucun objet sélectionné"));
    noteProjectile->setVisible(estProjectile);
    formulaireObjet->setEnabled(objetPresent);
    messageFichier->clear();
    messageFichier->hide();

    // 2.
    {
        const QSignalBlocker bloque(champNom);
        champNom->setText(fiche.nomObjet);
    }
    champMesh->setText(fiche.fichierMesh);
    champMesh->setToolTip(QStringLiteral("fichierMesh : ") + fiche.fichierMesh);
    champTexture->setText(fiche.fichierTexture);
    champTexture->setToolTip(QStringLiteral("fichierTexture : ") + fiche.fichierTexture);
    for (const Lien<FicheObjet> &lien : reelsObjet)
        lien.first->montrer(lien.second(fiche));
    for (const auto &lien : casesObjet) {
        const QSignalBlocker bloque(lien.first);
        lien.first->setChecked(fiche.*(lien.second));
    }
    for (const auto &lien : entiersObjet) {
        const QSignalBlocker bloque(lien.first);
        lien.first->setValue(fiche.*(lien.second));
    }
}

void PanneauEdition::remplirJoueur()
{
    for (const Lien<FicheJoueur> &lien : reelsJoueur)
        lien.first->montrer(lien.second(ficheJoueur));
}

void PanneauEdition::montrerAvertissements(const QStringList &lignes)
{
    if (lignes.isEmpty()) {
        avertissements->setText(u("Aucun avertissement"));
        return;
    }
    // Each sentence as a line of its own, starting with a capital.
    QStringList affichees;
    for (const QString &l : lignes) {
        QString ligne = l;
        if (!ligne.isEmpty())
            ligne[0] = ligne.at(0).toUpper();
        affichees << u("• ") + ligne;
    }
    avertissements->setText(affichees.join(QLatin1Char('\n')));
}

void PanneauEdition::setDossierMonde(const QString &nouveau) { dossier = nouveau; }

QString PanneauEdition::dossierMonde() const { return dossier; }

double PanneauEdition::pasGrille() const { return champPas->value(); }

void PanneauEdition::setChoixFichier(ChoixFichier choix) { choixFichier = std::move(choix); }

void PanneauEdition::appliquer(const FicheObjet &nouvelle)
{
    if (!objetPresent || nouvelle == fiche)
        return;
    fiche = nouvelle;
    titre->montrer(fiche.nomObjet);
    emit ficheModifiee(fiche);
}

void PanneauEdition::appliquerJoueur(const FicheJoueur &nouvelle)
{
    if (nouvelle == ficheJoueur)
        return;
    ficheJoueur = nouvelle;
    emit ficheJoueurModifiee(ficheJoueur);
}

// 1. The user picks a file, starting from the current one's folder.
// 2. It must lie in the world's folder, and its path must fit in a map's
//    value; else the panel says why and keeps the file it had.
// 3. The record takes the path as the map names it.
void PanneauEdition::choisirFichier(QString FicheObjet::*champ, const QString &titreDialogue,
                                    const QString &filtre)
{
    if (!objetPresent || !choixFichier)
        return;
    // 1.
    const QString base = dossier.isEmpty() ? QDir::currentPath() : dossier;
    QString depart = base;
    if (!(fiche.*champ).isEmpty()) {
        const QFileInfo actuel(QDir(base), fiche.*champ);
        if (actuel.absoluteDir().exists())
            depart = actuel.absoluteFilePath();
    }
    const QString choisi = choixFichier(titreDialogue, depart, filtre);
    if (choisi.isEmpty())
        return;

    // 2.
    const QString chemin = cheminDansLeMonde(dossier, choisi);
    QString refus;
    if (chemin.isEmpty())
        refus = u("Fichier refusé : « %1 » n'est pas dans le dossier du monde (%2). "
                  "Copiez-le dans ce dossier, puis choisissez-le.")
                    .arg(QDir::toNativeSeparators(choisi), QDir::toNativeSeparators(base));
    else if (chemin.contains(QLatin1Char('=')) || chemin.contains(QLatin1Char('\n'))
             || chemin.contains(QLatin1Char('\r')))
        refus = u("Fichier refusé : le chemin « %1 » contient « = » ou un saut de ligne, "
                  "que la carte ne peut pas écrire. Renommez le fichier.")
                    .arg(chemin);
    if (!refus.isEmpty()) {
        messageFichier->setText(refus);
        messageFichier->show();
        return;
    }
    messageFichier->clear();
    messageFichier->hide();

    // 3.
    FicheObjet n = fiche;
    n.*champ = chemin;
    appliquer(n);
    remplirObjet();
}
