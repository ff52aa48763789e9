.mode tabs
SELECT hf_date, hf_fileno, hf_description, sum(hf_amt) FROM hfile WHERE hf_date >= '@FROM@' AND hf_date <= '@TO@'
GROUP BY hf_date, hf_fileno, hf_description ORDER BY hf_date;
SELECT sum(hf_amt) FROM hfile WHERE hf_date >= '@FROM@' AND hf_date <= '@TO@';
