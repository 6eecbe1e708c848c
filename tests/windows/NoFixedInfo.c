/* The module that carries NoFixedInfo.rc; it has no code of its own. */
int NoFixedInfoModule;
