-- A database made by other tools, on PostgreSQL: tables DEP, TIO and CTTM as psql makes them
-- from the records' names and fields, with column types of its own and without the module's
-- hidden columns, keys, version row, grants or identity sequences.
-- Frozen: the upgrade tests load it as it is.
CREATE TABLE dep (dpto text, nombre text, pais text);
INSERT INTO dep VALUES ('76', 'VALLE DEL CAUCA', 'COLOMBIA');
INSERT INTO dep VALUES ('05', 'ANTIOQUIA', 'COLOMBIA');
INSERT INTO dep VALUES ('11', 'BOGOTÁ D.C.', NULL);
CREATE TABLE tio (tip_obr varchar(1), dsctio varchar(40), cod_contable text);
INSERT INTO tio VALUES ('A', 'acueducto', '4155');
INSERT INTO tio VALUES ('b', 'Bodega', '4155');
INSERT INTO tio VALUES ('é', 'ÉPOCA', NULL);
INSERT INTO tio VALUES ('ñ', 'ñandú', '4155');
INSERT INTO tio VALUES ('C', 'CASA', '4155');
CREATE TABLE cttm (cdg_obr text, idf_ctr text, fch_fnl date, vlr_ctr integer, fch_ini date, cdg_ofc text, clf_ctr text);
INSERT INTO cttm VALUES ('ob-1', '7', NULL, 1500000, NULL, '', '');
INSERT INTO cttm VALUES ('OB-1', '7', '2020-01-12', 1500000, NULL, '', '');
INSERT INTO cttm VALUES ('Ob-2', '8', '2017-04-17', 1500000, NULL, NULL, NULL);
INSERT INTO cttm VALUES ('ób-3', '9', NULL, 1500000, NULL, '', '');
