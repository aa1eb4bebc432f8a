#pragma once

#include <QStringView>

// The text of every message box and of the store's errors, written exactly as
// the master reads them; lines break with a lone CR. The window's captions stay
// with its controls.
namespace brelu::texts {

// "Initialiser" and "Enregistrer" both refuse an empty reference with it.
inline constexpr QStringView NoReference = u"Il n'y a pas de texte de référence !";
// "Initialiser" and "Générer" refuse a text over 500 characters with it.
inline constexpr QStringView TooLong =
    u"La taille du texte ne peut d'dépasser 500 caractères.\rMerci de réduire votre texte.";
inline constexpr QStringView NotInitialised =
    u"Vous n'avez pas initialisé la liste de proposition !";
inline constexpr QStringView NoProposal = u"Vous n'avez pas renseigné le texte de proposition !";

// "Quitter" refuses to end with an empty reference, and asks before an unsaved page is lost.
inline constexpr QStringView QuitNoReference =
    u"Vus ne pouvez pas quitter le programme sans avoir au moins renseigné le texte de "
    u"référence";
inline constexpr QStringView QuitUnsaved =
    u"Vos données n'ont pas été enregistrées.\rVoulez-vous quand même quitter le programme ?";
// "Version": the program's version follows.
inline constexpr QStringView AboutLines = u"Gestion des brelus.\rÉcrit par Rumax\rVersion ";

// A paste or a drop that would make a field longer than the window's bound
// inserts nothing: %1 the length the field would have, %2 the bound.
inline constexpr QStringView FieldTooLong =
    u"Ce texte est trop long : le champ compterait %1 caractères, pour %2 au plus.\r"
    u"Rien n'a été inséré.";

// An exception no command handles, when it says nothing of its own.
inline constexpr QStringView UnknownError = u"Erreur inconnue";

// The store's failures: %1 the file as the system writes paths, %2 why.
inline constexpr QStringView CannotOpen = u"Impossible d'ouvrir la base de données \"%1\" : %2";
inline constexpr QStringView CannotCreate = u"Impossible de créer la base de données \"%1\" : %2";
inline constexpr QStringView CannotSave =
    u"Impossible d'enregistrer la page dans la base de données \"%1\" : %2";
// A second window on a page file that another one holds: %1 the file.
inline constexpr QStringView AlreadyOpen =
    u"La page \"%1\" est déjà ouverte dans une autre fenêtre de Brelu.\r"
    u"Fermez cette fenêtre-là avant d'ouvrir la page à nouveau.";
// Why, when the engine's own text does not say it.
inline constexpr QStringView FileExists = u"le fichier existe déjà.";
inline constexpr QStringView FileMissing = u"le fichier n'existe pas.";
inline constexpr QStringView NotAFile = u"ce n'est pas un fichier.";
inline constexpr QStringView FileNotWritten = u"le fichier n'a pu être écrit.";
inline constexpr QStringView StoreNotOpen = u"la base de données n'est pas ouverte.";
inline constexpr QStringView TableMissing = u"la table \"%1\" est introuvable.";
inline constexpr QStringView ColumnMissing =
    u"la colonne \"%1\" de la table \"%2\" est introuvable.";
inline constexpr QStringView TableEmpty = u"la table \"%1\" n'a aucun enregistrement.";

} // namespace brelu::texts
