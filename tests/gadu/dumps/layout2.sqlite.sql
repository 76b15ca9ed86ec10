-- A database of layout 2 (case-ignoring keys indexed through the engine's own functions, no version row),
-- as the data module of that layout wrote it, on SQLite: tables DEP, TIO and CTTM.
-- Frozen: the upgrade tests load it as it is.
CREATE TABLE IF NOT EXISTS "DEP" ("DPTO" VARCHAR(2) NOT NULL DEFAULT '', "NOMBRE" VARCHAR(160) NOT NULL DEFAULT '', "PAIS" VARCHAR(15) NOT NULL DEFAULT '', TV_ID INTEGER PRIMARY KEY AUTOINCREMENT, TV_VERSION INTEGER NOT NULL DEFAULT 1);
INSERT INTO DEP VALUES('05','ANTIOQUIA','COLOMBIA',1,1);
INSERT INTO DEP VALUES('11','BOGOTÁ D.C.','COLOMBIA',2,1);
INSERT INTO DEP VALUES('76','VALLE DEL CAUCA','COLOMBIA',3,1);
CREATE TABLE IF NOT EXISTS "TIO" ("TIP_OBR" VARCHAR(1) NOT NULL DEFAULT '', "DSCTIO" VARCHAR(40) NOT NULL DEFAULT '', "COD_CONTABLE" VARCHAR(30) NOT NULL DEFAULT '', TV_ID INTEGER PRIMARY KEY AUTOINCREMENT, TV_VERSION INTEGER NOT NULL DEFAULT 1);
INSERT INTO TIO VALUES('A','acueducto','4155',1,1);
INSERT INTO TIO VALUES('b','Bodega','4155',2,1);
INSERT INTO TIO VALUES('é','ÉPOCA','4155',3,1);
INSERT INTO TIO VALUES('ñ','ñandú','4155',4,1);
INSERT INTO TIO VALUES('C','CASA','4155',5,1);
CREATE TABLE IF NOT EXISTS "CTTM" ("CDG_OBR" VARCHAR(20) NOT NULL DEFAULT '', "IDF_CTR" VARCHAR(12) NOT NULL DEFAULT '', "FCH_FNL" DATE, "VLR_CTR" NUMERIC(11,0) NOT NULL DEFAULT 0, "FCH_INI" DATE, "CDG_OFC" VARCHAR(4) NOT NULL DEFAULT '', "CLF_CTR" VARCHAR(1) NOT NULL DEFAULT '', TV_ID INTEGER PRIMARY KEY AUTOINCREMENT, TV_VERSION INTEGER NOT NULL DEFAULT 1);
INSERT INTO CTTM VALUES('ob-1','7',NULL,1500000,NULL,'','',1,1);
INSERT INTO CTTM VALUES('OB-1','7','2020-01-12',1500000,NULL,'','',2,1);
INSERT INTO CTTM VALUES('Ob-2','8','2017-04-17',1500000,NULL,'','',3,1);
INSERT INTO CTTM VALUES('ób-3','9',NULL,1500000,NULL,'','',4,1);
DELETE FROM sqlite_sequence;
INSERT INTO sqlite_sequence VALUES('DEP',3);
INSERT INTO sqlite_sequence VALUES('TIO',5);
INSERT INTO sqlite_sequence VALUES('CTTM',4);
CREATE UNIQUE INDEX "DEP_DEPLLAVE" ON "DEP" ("DPTO");
CREATE UNIQUE INDEX "TIO_TIOLLAVE" ON "TIO" (replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper("TIP_OBR"),'á','Á'),'é','É'),'í','Í'),'ó','Ó'),'ú','Ú'),'ü','Ü'),'ñ','Ñ'),'à','À'),'è','È'),'ì','Ì'),'ò','Ò'),'ù','Ù'),'ç','Ç'),'â','Â'),'ê','Ê'),'î','Î'),'ô','Ô'),'û','Û'));
CREATE INDEX "TIO_TIOLLAVE1" ON "TIO" (replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper("DSCTIO"),'á','Á'),'é','É'),'í','Í'),'ó','Ó'),'ú','Ú'),'ü','Ü'),'ñ','Ñ'),'à','À'),'è','È'),'ì','Ì'),'ò','Ò'),'ù','Ù'),'ç','Ç'),'â','Â'),'ê','Ê'),'î','Î'),'ô','Ô'),'û','Û'), TV_ID);
CREATE INDEX "CTTM_CTTMLLAVE" ON "CTTM" (replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper("CDG_OBR"),'á','Á'),'é','É'),'í','Í'),'ó','Ó'),'ú','Ú'),'ü','Ü'),'ñ','Ñ'),'à','À'),'è','È'),'ì','Ì'),'ò','Ò'),'ù','Ù'),'ç','Ç'),'â','Â'),'ê','Ê'),'î','Î'),'ô','Ô'),'û','Û'), replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper("IDF_CTR"),'á','Á'),'é','É'),'í','Í'),'ó','Ó'),'ú','Ú'),'ü','Ü'),'ñ','Ñ'),'à','À'),'è','È'),'ì','Ì'),'ò','Ò'),'ù','Ù'),'ç','Ç'),'â','Â'),'ê','Ê'),'î','Î'),'ô','Ô'),'û','Û'), COALESCE("FCH_FNL",''), TV_ID);
CREATE INDEX "CTTM_CTTMLLAVE1" ON "CTTM" (replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper("IDF_CTR"),'á','Á'),'é','É'),'í','Í'),'ó','Ó'),'ú','Ú'),'ü','Ü'),'ñ','Ñ'),'à','À'),'è','È'),'ì','Ì'),'ò','Ò'),'ù','Ù'),'ç','Ç'),'â','Â'),'ê','Ê'),'î','Î'),'ô','Ô'),'û','Û'), replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper("CDG_OBR"),'á','Á'),'é','É'),'í','Í'),'ó','Ó'),'ú','Ú'),'ü','Ü'),'ñ','Ñ'),'à','À'),'è','È'),'ì','Ì'),'ò','Ò'),'ù','Ù'),'ç','Ç'),'â','Â'),'ê','Ê'),'î','Î'),'ô','Ô'),'û','Û'), COALESCE("FCH_FNL",''), TV_ID);
