#pragma once

#include <QLocale>
#include <QString>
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

// At start-up, a recovery copy holds a page the file does not: %1 its date
// (22/12/2026), %2 its time (14:05), both local.
inline constexpr QStringView RecoveryFound =
    u"Une page non enregistrée du %1 à %2 a été retrouvée.\rVoulez-vous la reprendre ?";
// At start-up, another user's unsaved page beside the page file, theirs
// alone: a line for each (%1 whose, one of the two below; %2 the date and %3
// the time it was last written, as RecoveryFound), then one of the two ends.
inline constexpr QStringView OthersCopyFound =
    u"Une page non enregistrée de %1 attend depuis le %2 à %3 à côté de cette page.";
inline constexpr QStringView OthersCopyUser = u"l'utilisateur \"%1\"";
inline constexpr QStringView OthersCopyUserNumber = u"l'utilisateur n° %1";
inline constexpr QStringView OthersCopyLeft =
    u"Elle n'est ni lue ni effacée ici : elle sera proposée à son auteur à sa prochaine "
    u"ouverture de la page.";
inline constexpr QStringView OthersCopiesLeft =
    u"Elles ne sont ni lues ni effacées ici : chacune sera proposée à son auteur à sa prochaine "
    u"ouverture de la page.";
// A paste or a drop that would make a field longer than the window's bound
// inserts nothing: %1 the length the field would have, %2 the bound.
inline constexpr QStringView PasteTooLong =
    u"Ce texte est trop long : le champ compterait %1 caractères, pour %2 au plus.\r"
    u"Rien n'a été inséré.";

// What a screen reader says where the focus stands once a command has run
// (a refusal says nothing of its own: its box is heard). %1 a count; a
// count of 0 or 1 takes the singular.
inline constexpr QStringView SaidToPlace = u"%1 lettres à placer";
inline constexpr QStringView SaidToPlaceOne = u"%1 lettre à placer";
// "Générer": %1 the letters this turn found, %2 those still to place.
inline constexpr QStringView SaidFound = u"%1 lettres trouvées, %2 à placer";
inline constexpr QStringView SaidFoundOne = u"%1 lettre trouvée, %2 à placer";
inline constexpr QStringView SaidWon = u"Partie gagnée";
// The winning turn's player, %1.
inline constexpr QStringView SaidWonBy = u"Partie gagnée par %1";
// "Initialiser" after a puzzle with turns, which the puzzles played before
// keep: %1 its turns (one: SaidKeptOne), %2 the letters to place as above.
inline constexpr QStringView SaidKept = u"Partie précédente gardée : %1 tours ; %2";
inline constexpr QStringView SaidKeptOne = u"Partie précédente gardée : %1 tour ; %2";
inline constexpr QStringView SaidCopied = u"Message copié";
// The journal's «Copier le bilan» and the season's «Copier le classement».
inline constexpr QStringView SaidSummaryCopied = u"Bilan copié";
inline constexpr QStringView SaidScoreboardCopied = u"Classement copié";
// «Exporter…» done: %1 the turns written, %2 the file's name.
inline constexpr QStringView SaidExported = u"%1 tours exportés dans %2";
inline constexpr QStringView SaidExportedOne = u"%1 tour exporté dans %2";
// A Joueur cell of the journal edited: %1 the turn's number, %2 the name it
// now holds; the editor is named by the first.
inline constexpr QStringView SaidRenamed = u"Joueur du tour %1 : %2";
inline constexpr QStringView EditingPlayer = u"Joueur du tour %1";
inline constexpr QStringView SaidSaved = u"Page enregistrée";
inline constexpr QStringView SaidProposalCleared = u"Proposition effacée";
inline constexpr QStringView SaidPageCleared = u"Page effacée";
inline constexpr QStringView SaidBaremeChanged = u"Barème modifié";
// «Supprimer» in the window of the puzzles played before: %1 how many went.
inline constexpr QStringView SaidPuzzlesDeleted = u"%1 parties supprimées";
inline constexpr QStringView SaidPuzzleDeleted = u"%1 partie supprimée";
// An undo or a redo: %1 the step, as the Édition menu names it.
inline constexpr QStringView SaidUndone = u"Annulé : %1";
inline constexpr QStringView SaidRedone = u"Rétabli : %1";
// The mismatch dialog heard whole: an empty value is heard as this word.
inline constexpr QStringView SaidEmpty = u"vide";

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
// A page table that the file makes a view: %1 the table.
inline constexpr QStringView TableIsView =
    u"\"%1\" est une vue et non une table : une page ne garde ses données que dans des tables.";
// A page file of tables newer than this program reads: %1 the file's
// version, %2 the newest this program reads. The file is left as it is.
inline constexpr QStringView NewerTables =
    u"la page a été enregistrée par une version plus récente de Brelu (version %1 de ses "
    u"tables ; celle-ci lit jusqu'à la version %2). Elle n'est pas modifiée : ouvrez-la avec "
    u"cette version-là.";
// The barème of the page file left out at the load: %1 why (BaremeNoRecord,
// or BaremeBadFigure with %1 the figure's label, %2 the value stored, %3 and %4 its bounds).
inline constexpr QStringView BaremeLeftOut =
    u"Le barème de la page n'a pu être lu (%1) : les points sont comptés avec le barème par "
    u"défaut.\rLe fichier n'est pas modifié tant que vous ne cliquez pas sur « Enregistrer », "
    u"qui y écrit le barème utilisé.";
inline constexpr QStringView BaremeNoRecord = u"la table \"barème\" n'a aucun enregistrement";
inline constexpr QStringView BaremeBadFigure =
    u"« %1 » vaut « %2 », qui n'est pas un nombre entier de %3 à %4";
// Another object where a table of the page goes: %1 its name.
inline constexpr QStringView TableIsVirtual =
    u"\"%1\" est une table virtuelle : une page ne garde ses données que dans des tables "
    u"ordinaires.";
inline constexpr QStringView NameIsIndex =
    u"\"%1\" est un index et non une table : une page ne garde ses données que dans des tables.";
// A table of the game that a save could not write, or whose values it would
// change: %1 the table, %2 why (one of the four below; %1 there a column,
// %2 its type).
inline constexpr QStringView TableShape =
    u"la table \"%1\" n'a pas la forme qu'une page lui donne : %2.";
inline constexpr QStringView ShapeType =
    u"sa colonne \"%1\" est de type « %2 », qui changerait les valeurs qu'une page y écrit";
inline constexpr QStringView ShapeExtraColumn =
    u"sa colonne \"%1\" exige une valeur qu'une page n'y écrit pas";
inline constexpr QStringView ShapeKey = u"sa clé n'est pas celle qu'une page lui donne";
inline constexpr QStringView ShapeConstraint =
    u"elle impose des contraintes (UNIQUE ou CHECK) qu'une page ne connaît pas";
// A stored field longer than a field of the window holds: %1 the column, %2
// the table, %3 its length, %4 the bound.
inline constexpr QStringView FieldTooLong =
    u"le champ \"%1\" de la table \"%2\" contient %3 caractères, plus que les %4 qu'un champ "
    u"de la page peut contenir.";
// The lock beside the page file, when it is not what a window leaves there:
// %1 the lock file, %2 the system's words.
inline constexpr QStringView LockNotAFile =
    u"son verrou \"%1\" n'est pas un fichier ordinaire ; retirez-le pour ouvrir la page.";
inline constexpr QStringView LockUnreadable = u"son verrou \"%1\" ne peut être ouvert (%2).";
// The engine's common failures in the master's words; the engine's own
// follow in parentheses (EngineSaid: %1 the sentence, %2 the engine's words).
inline constexpr QStringView EngineSaid = u"%1 (%2).";
inline constexpr QStringView EngineNotADatabase = u"ce fichier n'est pas une base de données";
inline constexpr QStringView EngineReadOnly = u"la base de données est en lecture seule";
// The engine's «read-only» for a file that has left its name since it was opened.
inline constexpr QStringView EngineMoved =
    u"le fichier a été supprimé, déplacé ou remplacé depuis l'ouverture de la page";
inline constexpr QStringView EngineDamaged = u"la base de données est endommagée";
inline constexpr QStringView EngineFull = u"le disque est plein";
inline constexpr QStringView EngineBusy =
    u"la base de données est verrouillée par un autre programme";
// The system's common failures on a file in the master's words (an errno
// value), as the engine's are; any other one by its number and its name.
inline constexpr QStringView SystemDenied = u"l'accès en est refusé";
inline constexpr QStringView SystemReadOnly = u"le système de fichiers est en lecture seule";
inline constexpr QStringView SystemQuota = u"le quota de disque est atteint";
inline constexpr QStringView SystemNoLocks = u"le système n'a plus de verrou disponible";
inline constexpr QStringView SystemInputOutput = u"le disque ne peut être lu ou écrit";
inline constexpr QStringView SystemTooManyFiles = u"trop de fichiers sont ouverts";
inline constexpr QStringView SystemNameTooLong = u"son nom est trop long";
inline constexpr QStringView SystemMissing = u"un dossier de son chemin n'existe pas";
inline constexpr QStringView SystemNotAFolder = u"un élément de son chemin n'est pas un dossier";
inline constexpr QStringView SystemLinkLoop = u"son chemin passe par trop de liens symboliques";
inline constexpr QStringView SystemIsAFolder = u"c'est un dossier";
inline constexpr QStringView SystemNotSupported =
    u"le système de fichiers ne permet pas cette opération";
inline constexpr QStringView SystemBusy = u"le fichier est occupé";
// %1 the number, %2 the system's name for it (EXDEV).
inline constexpr QStringView SystemOther = u"erreur %1 du système (%2)";

// The user's own page could not be made from the installed one: %1 the page
// file, %2 why, one of the four below (%1 there the folder or the seed).
inline constexpr QStringView CannotMakePage = u"Impossible de créer la page \"%1\" : %2";
inline constexpr QStringView FolderNotMade = u"le dossier \"%1\" ne peut être créé.";
inline constexpr QStringView NotAFolder = u"\"%1\" n'est pas un dossier.";
inline constexpr QStringView FolderNotWritable =
    u"le dossier \"%1\" n'est pas accessible en écriture.";
inline constexpr QStringView DiskFull = u"le disque du dossier \"%1\" est plein.";
// %1 the installed page, %2 what is wrong with it.
inline constexpr QStringView SeedUnusable = u"la page installée \"%1\" est inutilisable (%2)";
// The same for a page beside the program that this user cannot write.
inline constexpr QStringView ProgramPageUnusable =
    u"la page \"%1\" du dossier du programme est inutilisable (%2)";
// No HOME, so no data folder for the user's own page.
inline constexpr QStringView NoDataFolder = u"aucun dossier de données (HOME n'est pas défini).";
// A user's own page that does not open: %1 why (CannotOpen's text, which
// names the file), %2 the name it would be set aside under, %3 what it is a
// copy of, one of the two below.
inline constexpr QStringView OfferSetAside =
    u"%1\rCette page est une copie de %3. Voulez-vous la mettre de côté "
    u"sous le nom \"%2\" et repartir d'une nouvelle copie ? Rien ne sera effacé.";
inline constexpr QStringView InstalledPage = u"la page installée";
inline constexpr QStringView ProgramFolderPage = u"la page du dossier du programme";
// The start that first copies a page beside the program that this user
// cannot write: %1 the program's folder, %2 the page the copy now is.
inline constexpr QStringView PageNowLivesIn =
    u"Le dossier du programme \"%1\" n'est pas accessible en écriture : sa page a été "
    u"recopiée dans \"%2\", où elle sera désormais enregistrée.";

// The season's scoreboard as a post («Copier le classement»): its title,
// then a line a player (%1 the rank, %2 the name, %3 points, %4 letters
// found, %5 puzzles won, %6 turns played), TiedMark after a rank that others share.
inline constexpr QStringView ScoreboardTitle = u"[b]Classement de la saison[/b]";
inline constexpr QStringView ScoreboardLine =
    u"%1. [b]%2[/b] : %3 point(s), %4 lettre(s) trouvée(s), %5 partie(s) gagnée(s), %6 tour(s) "
    u"joué(s)";
inline constexpr QStringView TiedMark = u" (ex æquo)";
inline constexpr QStringView ScoreboardEmpty = u"Aucun joueur classé pour l'instant.";

// The turns exported for a spreadsheet: the header's column names, and the
// box when the file cannot be written (%1 the file, %2 the system's words).
inline constexpr QStringView CsvHeader =
    u"Partie du,Phrase,Tour,Date et heure,Joueur,Proposition,Lettres trouvées,"
    u"Lettres à placer,Mot de longueur différente,Points";
inline constexpr QStringView CannotExport =
    u"Impossible d'exporter les tours dans le fichier \"%1\" : %2";

// The box of puzzles played before that the page file does not hold as a
// save writes them: one sentence for each fault found, then
// ArchiveUntilSaved. Rows that could not be read: %1 how many.
inline constexpr QStringView ArchiveRowsSkipped =
    u"%1 ligne(s) des parties précédentes n'ont pu être lues et n'y sont pas montrées.";
// Puzzles that share one number ("id"): shown in the file's order.
inline constexpr QStringView ArchiveRenumbered =
    u"Des parties précédentes portent le même numéro dans le fichier : elles sont toutes "
    u"montrées, et leurs tours avec la première d'entre elles.";
inline constexpr QStringView ArchiveUntilSaved =
    u"Le fichier n'est pas modifié tant que vous ne cliquez pas sur « Enregistrer », qui y "
    u"réécrit les parties précédentes telles qu'elles sont affichées.";

// The window of the puzzles played before («Parties précédentes»): its
// title, buttons, the columns of its tables (the journal's are the journal
// window's), and its boxes.
inline constexpr QStringView ArchiveTitle = u"Parties précédentes";
inline constexpr QStringView ArchiveDelete = u"&Supprimer";
inline constexpr QStringView ArchiveCopyScoreboard = u"Copier le &classement";
inline constexpr QStringView ArchiveExport = u"E&xporter…";
inline constexpr QStringView ArchiveClose = u"&Fermer";
// The tables' captions: their mnemonics are none of the buttons' nor of
// Form1's.
inline constexpr QStringView ArchivePuzzles = u"Pa&rties";
inline constexpr QStringView ArchiveJournal = u"J&ournal de la partie sélectionnée";
inline constexpr QStringView ArchiveScoreboard = u"Classe&ment de la saison";
inline constexpr QStringView PuzzleColumns[] = {u"Date", u"Phrase", u"Tours", u"Gagnant"};
// The winner of a puzzle that ended with letters left to place.
inline constexpr QStringView PuzzleAbandoned = u"abandonnée";
inline constexpr QStringView ScoreColumns[] = {
    u"Rang", u"Joueur", u"Points", u"Lettres trouvées", u"Parties gagnées", u"Tours joués"};
// «Supprimer»: one puzzle selected, or %1 of them.
inline constexpr QStringView DeleteOnePuzzle =
    u"Supprimer la partie sélectionnée ?\rElle reste dans le fichier jusqu'à « Enregistrer ».";
inline constexpr QStringView DeletePuzzles =
    u"Supprimer les %1 parties sélectionnées ?\rElles restent dans le fichier jusqu'à "
    u"« Enregistrer ».";
// «Exporter…»: the file dialog's title, its filter and the name it offers.
inline constexpr QStringView ExportTitle = u"Exporter les tours";
inline constexpr QStringView ExportFilter = u"Fichiers CSV (*.csv)";
inline constexpr QStringView ExportName = u"parties.csv";

// The dialog of «Barème…»: its title and buttons (its labels are BaremeTable's).
inline constexpr QStringView BaremeTitle = u"Barème";
inline constexpr QStringView BaremeOk = u"OK";
inline constexpr QStringView BaremeCancel = u"Annuler";

// The journal of the puzzle. Past TurnBound turns, "Générer" still plays
// and says once that the journal keeps no more: %1 the bound.
inline constexpr QStringView JournalFull =
    u"Le journal de la partie compte déjà %1 tours : ce tour a été joué mais n'y sera pas "
    u"noté, ni les suivants de cette partie.";
// "Initialiser" past PuzzleBound puzzles played before: the oldest makes
// room for the one it ends. %1 the bound, %2 the oldest one's first day.
inline constexpr QStringView ArchiveFull =
    u"Les parties précédentes comptent déjà %1 parties : la plus ancienne, commencée le %2, "
    u"laisse sa place à celle-ci. « Annuler Initialiser » la rend, et le fichier la garde "
    u"jusqu'à « Enregistrer ».";
// The box of a journal that the page file does not hold as a save writes
// it: one sentence for each fault found, then JournalUntilSaved. Rows that
// could not be read: %1 how many, %2 the first one's turn and why
// (JournalRowWhy, JournalRowPastBound).
inline constexpr QStringView JournalRowsSkipped =
    u"%1 tour(s) du journal de la partie n'ont pu être lus et n'y sont pas montrés "
    u"(le premier : %2).";
// A value of the table "partie" left empty: %1 its column, %2 why.
inline constexpr QStringView JournalHeadSkipped =
    u"La colonne « %1 » de la table « partie » est %2 : elle est laissée vide.";
// Rows whose places ("rang") are not 0, 1, 2 …: shown in their order.
inline constexpr QStringView JournalRenumbered =
    u"Les tours du journal de la partie ne sont pas numérotés à la suite dans le fichier (un "
    u"rang manque, est en double ou négatif) : ils sont montrés dans l'ordre de leurs rangs.";
inline constexpr QStringView JournalUntilSaved =
    u"Le fichier n'est pas modifié tant que vous ne cliquez pas sur « Enregistrer », qui y "
    u"réécrit le journal tel qu'il est affiché.";
// A row past the turns a journal keeps: %1 its place, %2 TurnBound.
inline constexpr QStringView JournalRowPastBound =
    u"ligne %1, au-delà des %2 tours que garde un journal";
// %1 the row's place in the table, %2 its column, and why.
inline constexpr QStringView JournalRowWhy = u"ligne %1, colonne « %2 » %3";
inline constexpr QStringView JournalWrongType = u"d'un mauvais type";
inline constexpr QStringView JournalTooLong = u"trop longue";
inline constexpr QStringView JournalColumnMissing = u"absente de la table";

// The journal window: its title, its table's columns, the tip of a proposal
// whose word %1 had another length than the found text's, the field of the
// next turn's player, the tally (%1 the name, %2 points, %3 letters, %4 turns) and the
// winner's line (%1 the name, or JournalNobody).
inline constexpr QStringView JournalTitle = u"Journal de la partie";
inline constexpr QStringView JournalTurns = u"T&ours de la partie";
inline constexpr QStringView JournalColumns[] = {u"Tour",        u"Heure",    u"Joueur",
                                                 u"Proposition", u"Trouvées", u"À placer"};
inline constexpr QStringView JournalMismatchTip = u"Le mot n° %1 n'avait pas la bonne longueur.";
inline constexpr QStringView JournalNextPlayer = u"&Joueur du prochain tour :";
inline constexpr QStringView JournalTallyTitle = u"Lettres trouvées par joueur :";
inline constexpr QStringView JournalTallyRow = u"%1 : %2 point(s), %3 lettre(s) en %4 tour(s)";
inline constexpr QStringView JournalNoTally = u"Aucun joueur nommé.";
inline constexpr QStringView JournalWinner = u"Gagnant : %1";
inline constexpr QStringView JournalNobody = u"(sans nom)";
inline constexpr QStringView JournalCopySummary = u"Copier le &bilan";

// The summary post of "Copier le bilan": its title, a row a player (%1 the
// name, %2 points, %3 letters found, %4 turns played), the line without players, and
// the winner's line (%1 the name).
inline constexpr QStringView SummaryTitle = u"Bilan de la partie";
inline constexpr QStringView SummaryRow =
    u"%1 : %2 point(s), %3 lettre(s) trouvée(s) en %4 tour(s)";
inline constexpr QStringView SummaryNoPlayer = u"Aucun joueur nommé.";
inline constexpr QStringView SummaryWinner = u"Bravo %1, c'est gagné !";

// A number as a French reader counts it in a box: «2 000 001».
inline QString Number(qint64 number)
{
    return QLocale(QLocale::French, QLocale::France).toString(qlonglong(number));
}

} // namespace brelu::texts
