/* Ein Kommentar mit Umlauten: äöü ÄÖÜ ß. */
int x = 1;	/* Ωμέγα */
/* Конец. */
